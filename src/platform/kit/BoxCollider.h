// A box collider: a rectangle of `size.x` by `size.z` on the ground plane,
// turned with the object's yaw, `size.y` high for aim rays. Static without a
// Rigidbody; a trigger volume with `isTrigger`.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Collider.h"

namespace kit {

class BoxCollider final : public engine::Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  glm::vec3 size{1.0f, 2.0f, 1.0f};
  glm::vec3 center{0.0f};

 private:
  // Hands the collider to the engine's physics world, when one is installed.
  void onCreated() override;
};

}  // namespace kit
