// Builds the tutorial scene, "Tutorial", under one root, "Tutorial", on a
// canvas above the interface root's: a title, one line per control
// ("Controls/Move", "Aim", "Fire", "Reload", "Weapons", "Back"), the
// "BackToMenu" button and the tutorial's loading panel. The root carries the
// tutorial's controller, which returns to "menu" from the button or the back
// key. Rectangles are in pixels of the 1920 × 1080 reference canvas.
// Everything dies with the scene. Called from the scene's factory, on the
// main thread.
#pragma once

namespace engine {
class Engine;
}

namespace game {

class TutorialContent {
 public:
  // Above the interface root's canvases (their highest order is 90).
  static constexpr int kCanvasOrder = 100;

  static void Build(engine::Engine& engine);
};

}  // namespace game
