// The in-level ad pop-ups: ammunition, death (revive or restart) and special
// weapon rental. Shows and hides them, keeps `adDisplayed`, pauses the level
// while the death or rental pop-up is open and closes them on the back key.
//
// One per game, inside the interface root's hierarchy; a second one
// destroys its own object at creation. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"
#include "weapons/WeaponPickupType.h"

namespace game {

class UIAdManager final : public engine::Component {
 public:
  UIAdManager() = default;
  UIAdManager(const UIAdManager&) = default;

  static inline engine::WorldLocal<engine::Ref<UIAdManager>> instance;

  engine::Ref<engine::GameObject> ammoAdButton;
  engine::Ref<engine::GameObject> deathAdButton;
  engine::Ref<engine::GameObject> pickupWeaponPopUp;  // carries WeaponRentalPopUpReferences
  bool adDisplayed = false;                           // an ad pop-up is on screen

  void EnableAmmoPopUp();
  // Clears `adDisplayed` only while the death pop-up is not shown.
  void DisableAmmoPopUp();
  // Pauses the level; replaces the ammunition pop-up.
  void EnableDeathPopUp();
  // Resumes the level unless something else holds it paused.
  void DisableDeathPopUp();
  // Pauses the level and offers `kind` for rent.
  void EnableWeaponPickupPopUp(WeaponPickupType kind);
  // Resumes the level unless something else holds it paused.
  void DisableWeaponPickupPopUp();

 protected:
  void onCreated() override;
  // The back key closes the rental pop-up, then leaves the death pop-up for
  // the level select.
  void onFrame() override;
};

}  // namespace game
