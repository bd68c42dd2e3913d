#include "ui/PauseButton.h"

#include "core/Locator.h"
#include "level/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"

namespace game {

void PauseButton::Pause() {
  player = Locator::Get<kit::CharacterDriver>()->getComponent<kit::CharacterVitality>();
  gameManager = Locator::Get<GameManager>();
  pausePanel->setActive(true);
  player->takesDamage = false;
  gameManager->PauseRigidBodies();
  gameManager->SetPauseTimer(true);
}

void PauseButton::Unpause() {
  pausePanel->setActive(false);
  player->takesDamage = true;
  gameManager->UnpauseRigidBodies();
  gameManager->SetPauseTimer(false);
}

void PauseButton::onFrame() {
  if (!engine().input().backKeyDown()) return;
  if (pausePanel->activeSelf()) {
    Unpause();
  } else {
    Pause();
  }
}

}  // namespace game
