// The special weapon rental pop-up: shows the icon of the weapon offered and
// hands the weapon kind to the pop-up's rent button. Lives with the pop-up in
// the interface root for the whole run. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "weapons/WeaponPickupType.h"

namespace game {

class AdsManager;

class WeaponRentalPopUpReferences final : public engine::Component {
 public:
  WeaponRentalPopUpReferences() = default;
  WeaponRentalPopUpReferences(const WeaponRentalPopUpReferences&) = default;

  engine::Ref<engine::Image> weaponIcon;
  std::shared_ptr<const engine::Sprite> energyGun;
  std::shared_ptr<const engine::Sprite> laserSniper;
  std::shared_ptr<const engine::Sprite> voidGun;
  WeaponPickupType currentPopUpWeapon = WeaponPickupType::None;  // the weapon offered
  engine::Ref<AdsManager> rentalButtonAdManager;                 // the rent button's rewards

  // Offers `kind`: the rent button rents it and the icon shows it (`None`
  // and unknown values keep the last icon).
  void SetWeaponType(WeaponPickupType kind);
};

}  // namespace game
