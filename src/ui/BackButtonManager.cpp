#include "ui/BackButtonManager.h"

#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "level/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"

namespace game {

void BackButtonManager::onCreated() {
  if (instance.exists()) {
    engine().destroy(gameObject());
    return;
  }
  instance = engine::Ref<BackButtonManager>(this);
  engine().keepAcrossLoads(gameObject());
}

void BackButtonManager::onFrame() {
  if (SceneManagement::Name() != "menu") return;
  if (!privacyPolicyPanel || !rateUsPanel) return;
  const bool back = engine().input().backKeyDown();
  if (privacyPolicyPanel->activeSelf()) {
    if (back) privacyPolicyPanel->setActive(false);
  } else if (rateUsPanel->activeSelf()) {
    if (back) rateUsPanel->setActive(false);
  } else if (settingsEnabled) {
    // As a tap: the button's handlers close the settings and call SettingEnabled().
    if (back) settingsButton->click();
  } else if (BackButtonPanel->activeSelf()) {
    // Only ContinuePlaying() undoes the pause.
    if (back) BackButtonPanel->setActive(false);
  } else if (back) {
    OpenQuitPanel();
  }
}

void BackButtonManager::OpenQuitPanel() {
  BackButtonPanel->setActive(true);
  // The menu has neither a player nor a level controller of its own: each
  // step applies only to what the locator holds.
  player = nullptr;
  if (engine::Ref<kit::CharacterDriver> driver = Locator::Get<kit::CharacterDriver>()) {
    player = driver->getComponent<kit::CharacterVitality>();
  }
  gameManager = Locator::Get<GameManager>();
  if (player) player->takesDamage = false;
  if (gameManager) {
    gameManager->PauseRigidBodies();
    gameManager->SetPauseTimer(true);
  }
}

void BackButtonManager::SettingEnabled() {
  settingsEnabled = !settingsEnabled;
}

void BackButtonManager::ExitGame() {
  engine().application().quit();
}

void BackButtonManager::ContinuePlaying() {
  BackButtonPanel->setActive(false);
  if (player) player->takesDamage = true;
  if (gameManager) {
    gameManager->UnpauseRigidBodies();
    gameManager->SetPauseTimer(false);
  }
}

}  // namespace game
