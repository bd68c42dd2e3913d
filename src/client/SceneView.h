// The level seen from above: the ground, the walls, the pickups, the
// characters (with their heading and health), the projectiles in flight and
// the short-lived effects, around a camera that follows the player. World x
// runs to the right and world z up the screen; the picture is laid out in
// pixels of the reference canvas, so it scales with the interface. The
// world layer `--view top`: it draws only on the 2D canvas; the keys move
// along the screen (up is world +z) and the pointer aims from the player on
// the ground plane. Reads the engine's objects each frame and keeps nothing
// of them. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "client/WorldLayer.h"

namespace client {

class SceneView final : public WorldLayer {
 public:
  // Reference-canvas pixels per world unit: the screen spans about 64 by 36
  // units, so an enemy that can see the player is mostly on the screen too.
  static constexpr float kPixelsPerUnit = 30.0f;

  // Pointer moves shorter than this (reference pixels) from the player aim
  // nowhere.
  static constexpr float kAimDeadZone = 4.0f;

  // Moves the camera to the player, if the active scenes hold one; the top
  // view does not smooth, so `seconds` is unused. `canvas` is the canvas's
  // size in reference pixels (the output's shape); the camera looks at its
  // middle.
  void follow(const engine::Engine& engine, glm::vec2 canvas) override;
  bool hasWorld() const override { return hasWorld_; }
  glm::vec2 camera() const { return camera_; }
  glm::vec2 canvas() const { return canvas_; }

  // Nothing: the top view draws on the canvas only.
  void drawGl(const engine::Engine& engine, glm::ivec2 pixels) override;
  void drawCanvas(const engine::Engine& engine, SpritePainter& painter,
                  const ReferenceViewport& viewport) const override;

  // A point of the ground plane on the reference canvas (always seen from
  // above), and back.
  std::optional<glm::vec2> toReference(const glm::vec3& world) const override;
  glm::vec2 groundToReference(const glm::vec3& world) const;
  glm::vec3 toWorld(glm::vec2 reference) const;

  // The keys as they are: right is world +x, forward world +z, up the screen.
  glm::vec2 moveAxes(glm::vec2 keys) const override { return keys; }
  // From the living player toward the pointer, on the ground; (0, 0) in the
  // dead zone, none without a living player.
  std::optional<glm::vec2> aimAxes(glm::vec2 pointer) const override;

 private:
  glm::vec2 camera_{0.0f};  // world x, z at the canvas's centre
  glm::vec2 canvas_{1920.0f, 1080.0f};
  bool hasWorld_ = false;
  std::optional<glm::vec3> livingPlayer_;  // where the living player stood at follow
};

}  // namespace client
