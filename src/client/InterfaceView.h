// Draws the interface from the scenes' own interface objects: every object
// shown on the "UI" layer with a rectangle, in canvas order (a higher
// Canvas::effectiveOrderOf on top; among equals, hierarchy order, so
// children lie over their parents), each as its components say — pictures
// (plain, filled bars, named sprites), texts, switches, the on-screen
// sticks and the enemy markers — plus the radar beside the HUD and the key
// bindings on the pause panel. Reads the engine's objects each frame and
// keeps nothing of them. Main thread only.
#pragma once

#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace client {

class ReferenceViewport;
class SpritePainter;
class TextCache;
class WorldLayer;

class InterfaceView {
 public:
  // The radar's face on the reference layout, right of the HUD's centre; on
  // a wider canvas it keeps its distance to the right edge.
  static constexpr float kRadarX = 1650.0f;
  static constexpr float kRadarY = 170.0f;
  static constexpr float kRadarSize = 240.0f;
  // What the pause panel lists under its buttons.
  static constexpr const char* kPauseKeys =
      "W A S D move   mouse aims   left button fires\nR reloads   1 2 3 weapons   Esc back";

  InterfaceView(SpritePainter& painter, TextCache& text) : painter_(painter), text_(text) {}

  // The interface objects in the order they are drawn, bottom first.
  static std::vector<engine::GameObject*> drawOrder(const engine::Engine& engine);

  void draw(const engine::Engine& engine, const ReferenceViewport& viewport,
            const WorldLayer& scene);

 private:
  void drawObject(const engine::GameObject& object, const ReferenceViewport& viewport,
                  const WorldLayer& scene);
  void drawRadar(const engine::Engine& engine, const ReferenceViewport& viewport);
  void drawMarkers(const engine::GameObject& object, const ReferenceViewport& viewport,
                   const WorldLayer& scene);

  SpritePainter& painter_;
  TextCache& text_;
};

}  // namespace client
