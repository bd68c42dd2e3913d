#include "ui/PauseButton.h"

#include "core/Locator.h"
#include "level/LevelPause.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"

namespace game {

void PauseButton::Pause() {
  player = Locator::Get<kit::CharacterDriver>()->getComponent<kit::CharacterVitality>();
  // Showing the panel switches the player's damage intake off and pauses the
  // level (its enemies, then its timer).
  LevelPause::Show(*pausePanel);
}

void PauseButton::Unpause() {
  // Resumes the level unless a pop-up still holds it.
  LevelPause::Hide(*pausePanel);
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
