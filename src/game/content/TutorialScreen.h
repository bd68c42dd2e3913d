// The tutorial's controller: its way back to "menu" (the back button and the
// phone's back key, both behind the tutorial's own loading panel), and the
// interface root's panels that the root leaves as they were when the tutorial
// loads (its loading panel, the main menu with its settings control, the
// HUD), hidden as the tutorial opens. Lives with the tutorial scene.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class TutorialScreen final : public engine::Component {
 public:
  TutorialScreen() = default;
  TutorialScreen(const TutorialScreen&) = default;

  static constexpr const char* kReturnScene = "menu";

  engine::Ref<engine::GameObject> loading;  // shown while "menu" loads

  // Shows the loading panel and loads "menu" synchronously; a second call
  // before the load has happened does nothing.
  void ReturnToMenu();

 protected:
  // Hides the root's panels left over from the scene before.
  void onEnabled() override;
  // The back key returns to "menu".
  void onFrame() override;

 private:
  bool leaving_ = false;
};

}  // namespace game
