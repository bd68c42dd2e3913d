// The level seen from above: the ground, the walls, the pickups, the
// characters (with their heading and health), the projectiles in flight and
// the short-lived effects, around a camera that follows the player. World x
// runs to the right and world z up the screen; the picture is laid out in
// pixels of the reference canvas, so it scales with the interface. Reads
// the engine's objects each frame and keeps nothing of them. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Engine;
}

namespace client {

class ReferenceViewport;
class SpritePainter;

class SceneView {
 public:
  // Reference-canvas pixels per world unit: the screen spans about 64 by 36
  // units, so an enemy that can see the player is mostly on the screen too.
  static constexpr float kPixelsPerUnit = 30.0f;

  // Moves the camera to the living player, if the active scenes hold one;
  // `hasWorld` says whether they hold a level to draw.
  void follow(const engine::Engine& engine);
  bool hasWorld() const { return hasWorld_; }
  glm::vec2 camera() const { return camera_; }
  // The canvas's size in reference pixels (the output's shape); the camera
  // looks at its middle.
  void setCanvas(glm::vec2 size) { canvas_ = size; }
  glm::vec2 canvas() const { return canvas_; }

  // A point of the ground plane on the reference canvas, and back.
  glm::vec2 toReference(const glm::vec3& world) const;
  glm::vec3 toWorld(glm::vec2 reference) const;

  void draw(const engine::Engine& engine, SpritePainter& painter,
            const ReferenceViewport& viewport) const;

 private:
  glm::vec2 camera_{0.0f};  // world x, z at the canvas's centre
  glm::vec2 canvas_{1920.0f, 1080.0f};
  bool hasWorld_ = false;
};

}  // namespace client
