// The kit's physics: Box2D on the ground plane (x, z), heights carried along.
//
// Each fixed step it mirrors the scene's colliders and bodies into the Box2D
// world (creating, moving and removing Box2D bodies as objects appear, move,
// are hidden or destroyed), steps it, writes the dynamic bodies' new places
// back to their transforms, and reports each trigger volume entered by a
// collider once, through `Engine::deliverContact`, at the step where the two
// begin to overlap. Triggers do not block and are not struck by rays.
// Colliders and Rigidbodies announce themselves when they are created, so a
// step only looks at what it already knows; rays and point queries see the
// world as the last step left it (minus anything destroyed or hidden since).
// Installed into an engine with `install`; lives as long as that engine.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/PhysicsSystem.h"
#include "platform/kit/RaycastHit.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace kit {

class PhysicsWorld final : public engine::PhysicsSystem {
 public:
  explicit PhysicsWorld(engine::Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Creates the world and hands it to the engine; returns it.
  static PhysicsWorld& install(engine::Engine& engine);
  // The world installed in the engine; throws std::logic_error when none is.
  static PhysicsWorld& of(engine::Engine& engine);

  void step(float seconds) override;

  // Whether a ray goes on through the collider of this object.
  using PassThrough = std::function<bool(const engine::GameObject&)>;

  // The first non-trigger collider struck by a ray from `origin` along
  // `direction` (need not be normalised) within `maxDistance`, skipping the
  // colliders of `ignore` and everything below it, and those whose object
  // `passThrough` (when given) lets the ray through. The ray is cast on the
  // ground plane; a collider is struck only when the ray's height at the hit
  // lies within the collider's height.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, const engine::GameObject* ignore = nullptr,
                                    const PassThrough& passThrough = {}) const;

  // Colliders whose area contains the point on the ground plane (triggers too).
  std::vector<engine::Ref<engine::Collider>> overlapPoint(const glm::vec3& point) const;

  // Box2D bodies in the world after the last step (one per static collider,
  // one per Rigidbody with colliders).
  std::size_t bodyCount() const;

 private:
  friend class SphereCollider;
  friend class BoxCollider;
  friend class Rigidbody;

  // A collider was created: mirrored from the next step on.
  void adopt(engine::Collider& collider);
  // A Rigidbody was created: colliders look for their body owner again.
  void rigidbodyAdded();

  struct Impl;
  engine::Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
