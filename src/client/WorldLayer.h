// The level under the interface, as one view shows it: the top-down map or
// the third-person 3D view. The game view asks its world layer to follow the
// engine once per drawn frame, to draw, and to place world points on the
// reference canvas (enemy markers, the desktop's aim); the desktop controls
// ask it how the keys and the pointer map to the game's move and aim axes.
// Reads the engine's objects each frame and keeps no references to them.
// Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class Engine;
}

namespace client {

class ReferenceViewport;
class SpritePainter;

class WorldLayer {
 public:
  virtual ~WorldLayer() = default;

  // Once per drawn frame, before drawing: finds the level and the player in
  // the active scenes and moves the camera. `canvas` is the output's size in
  // reference pixels. A layer that eases does so on the game's own time, so
  // that it stands still in a pause and a screenshot run sees what a window
  // sees.
  virtual void follow(const engine::Engine& engine, glm::vec2 canvas) = 0;
  // Whether the active scenes hold a level to draw.
  virtual bool hasWorld() const = 0;

  // Draws with OpenGL into the bound framebuffer of `pixels` size, before
  // the interface; a layer that draws only on the canvas does nothing here.
  virtual void drawGl(const engine::Engine& engine, glm::ivec2 pixels) = 0;
  // Draws on the 2D canvas under the interface (the top-down map, or a 3D
  // view's screen-space marks such as health bars).
  virtual void drawCanvas(const engine::Engine& engine, SpritePainter& painter,
                          const ReferenceViewport& viewport) const = 0;

  // A world point on the reference canvas; none when the camera cannot see
  // that side of it (behind a 3D camera).
  virtual std::optional<glm::vec2> toReference(const glm::vec3& world) const = 0;

  // The game's "MoveX", "MoveY" for the held direction keys (x right, y
  // forward, each −1 … 1) as this view shows the world.
  virtual glm::vec2 moveAxes(glm::vec2 keys) const = 0;
  // The game's "AimX", "AimY" (a ground-plane direction, x and z) for the
  // pointer at a reference point, or none when there is nothing to aim from.
  virtual std::optional<glm::vec2> aimAxes(glm::vec2 pointer) const = 0;

  // Whether this view turns with the mouse (mouse-look): the window then
  // takes the mouse's relative motion while a level is played, and aims
  // through the middle of the canvas, where the crosshair is.
  virtual bool looksWithMouse() const { return false; }
  // Turns the view by a mouse movement in pixels (x right, y down); a view
  // that does not turn ignores it.
  virtual void turn(glm::vec2 mouseDelta) { (void)mouseDelta; }
};

}  // namespace client
