#include "ads/UIAdManager.h"

#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "level/LevelPause.h"
#include "platform/engine/Engine.h"
#include "weapons/WeaponRentalPopUpReferences.h"

namespace game {

void UIAdManager::onCreated() {
  if (instance.exists()) {
    engine().destroyImmediate(gameObject());
    return;
  }
  Locator::Add(this, false);
  instance = engine::Ref<UIAdManager>(this);
}

void UIAdManager::EnableAmmoPopUp() {
  ammoAdButton->setActive(true);
  adDisplayed = true;
}

void UIAdManager::DisableAmmoPopUp() {
  ammoAdButton->setActive(false);
  if (!deathAdButton->activeSelf()) adDisplayed = false;
}

// The death and rental pop-ups hold the level paused while shown (outside a
// level there is nothing to pause); closing one resumes the level only when
// nothing else holds it.

void UIAdManager::EnableDeathPopUp() {
  if (ammoAdButton->activeSelf()) ammoAdButton->setActive(false);
  LevelPause::Show(*deathAdButton);
  adDisplayed = true;
}

void UIAdManager::DisableDeathPopUp() {
  adDisplayed = false;
  LevelPause::Hide(*deathAdButton);
}

void UIAdManager::EnableWeaponPickupPopUp(WeaponPickupType kind) {
  LevelPause::Show(*pickupWeaponPopUp);
  pickupWeaponPopUp->getComponent<WeaponRentalPopUpReferences>()->SetWeaponType(kind);
  adDisplayed = true;
}

void UIAdManager::DisableWeaponPickupPopUp() {
  adDisplayed = false;
  LevelPause::Hide(*pickupWeaponPopUp);
}

void UIAdManager::onFrame() {
  const bool back = engine().input().backKeyDown();
  if (pickupWeaponPopUp->activeInHierarchy() && back) DisableWeaponPickupPopUp();
  if (deathAdButton->activeInHierarchy() && back) {
    DisableDeathPopUp();
    SceneManagement::Load("Lvl_Select");
  }
}

}  // namespace game
