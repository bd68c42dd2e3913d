#include "ads/UIAdManager.h"

#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "level/GameManager.h"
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

void UIAdManager::PauseLevel() {
  // Outside a level there is nothing to pause.
  if (engine::Ref<GameManager> level = Locator::Get<GameManager>()) {
    level->SetPauseTimer(true);
    level->PauseRigidBodies();
  }
}

void UIAdManager::ResumeLevel() {
  if (engine::Ref<GameManager> level = Locator::Get<GameManager>()) {
    level->SetPauseTimer(false);
    level->UnpauseRigidBodies();
  }
}

void UIAdManager::EnableAmmoPopUp() {
  ammoAdButton->setActive(true);
  adDisplayed = true;
}

void UIAdManager::DisableAmmoPopUp() {
  ammoAdButton->setActive(false);
  if (!deathAdButton->activeSelf()) adDisplayed = false;
}

void UIAdManager::EnableDeathPopUp() {
  PauseLevel();
  if (ammoAdButton->activeSelf()) ammoAdButton->setActive(false);
  deathAdButton->setActive(true);
  adDisplayed = true;
}

void UIAdManager::DisableDeathPopUp() {
  deathAdButton->setActive(false);
  adDisplayed = false;
  ResumeLevel();
}

void UIAdManager::EnableWeaponPickupPopUp(WeaponPickupType kind) {
  pickupWeaponPopUp->setActive(true);
  pickupWeaponPopUp->getComponent<WeaponRentalPopUpReferences>()->SetWeaponType(kind);
  adDisplayed = true;
  PauseLevel();
}

void UIAdManager::DisableWeaponPickupPopUp() {
  pickupWeaponPopUp->setActive(false);
  adDisplayed = false;
  ResumeLevel();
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
