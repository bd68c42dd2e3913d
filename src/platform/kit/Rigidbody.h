// A moving physics body on the ground plane. The physics world moves it by
// its velocity in x and z (Box2D underneath) and carries its height y along
// unchanged by collisions. A kinematic body is not moved by the physics: it
// keeps its place (and ignores its velocity) until it is made dynamic again.
// Lives as long as its object. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace kit {

class Rigidbody final : public engine::Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic) { kinematic_ = kinematic; }

  glm::vec3 velocity() const { return velocity_; }
  void setVelocity(const glm::vec3& velocity) { velocity_ = velocity; }

  float mass = 70.0f;
  // Slows the body down when nothing drives it, per second (0: no damping).
  float linearDamping = 4.0f;

 private:
  // Tells the engine's physics world, so colliders below find their body.
  void onCreated() override;

  bool kinematic_ = false;
  glm::vec3 velocity_{0.0f};
};

}  // namespace kit
