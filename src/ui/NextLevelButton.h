// The level-complete panel's next-level control: shown only when a scene
// follows the active one in the build, and loads that scene. Sits with the
// persistent panel and recomputes its indices each time its object becomes
// active. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class NextLevelButton final : public engine::Component {
 public:
  NextLevelButton() = default;
  NextLevelButton(const NextLevelButton&) = default;

  engine::Ref<engine::GameObject> nextLevelButton;  // the control itself

  // Loads the scene after the active one in the build, synchronously, when
  // there is one; does nothing on the last scene.
  void LoadNextLevel();

 protected:
  void onEnabled() override;

 private:
  bool hasNextScene() const { return currentSceneIndex < sceneCountIndex - 1; }

  std::int32_t currentSceneIndex = 0;  // build index of the active scene
  std::int32_t sceneCountIndex = 0;    // scenes in the build
};

}  // namespace game
