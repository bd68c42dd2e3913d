// The pause control of a level: the back key toggles the pause panel and the
// level pause (the level controller's pause primitive together with the
// player's damage intake switched off); `Pause` and `Unpause` also serve the
// pause and resume buttons bound in the scene. Placed with the level's pause
// panel; lives with its level scene. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/kit/CharacterVitality.h"

namespace game {

class PauseButton final : public engine::Component {
 public:
  PauseButton() = default;
  PauseButton(const PauseButton&) = default;

  engine::Ref<engine::GameObject> pausePanel;
  // The player's health, taken at each Pause().
  engine::Ref<kit::CharacterVitality> player;

  // Takes the locator's player and level controller, shows the pause panel,
  // switches the player's damage intake off and pauses the level.
  void Pause();
  // Hides the pause panel and resumes the level, unless a pop-up or the
  // quit panel still holds it paused.
  void Unpause();

 protected:
  void onFrame() override;
};

}  // namespace game
