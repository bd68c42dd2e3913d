// A round collider: a circle of `radius` on the ground plane around the
// object's position (plus `center`), reaching `height` upwards from it for
// aim rays. Without a Rigidbody on its object it is a static obstacle (a
// wall, a pillar); with `isTrigger` it is a volume that reports who enters.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Collider.h"

namespace kit {

class SphereCollider final : public engine::Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  float radius = 0.5f;
  float height = 2.0f;
  glm::vec3 center{0.0f};

 private:
  // Hands the collider to the engine's physics world, when one is installed.
  void onCreated() override;
};

}  // namespace kit
