// Placement of a scene object: local position, rotation and scale relative to
// its parent, and the world values derived from the parent chain.
//
// Axes: y is up, z is forward, x is right. Yaw is the turn about y in degrees,
// 0 facing +z and 90 facing +x. Euler angles are in degrees and applied z,
// then x, then y. Every object has exactly one Transform, attached first; it
// cannot be destroyed on its own. Main thread only.
//
// The world matrix, its inverse and the world rotation are kept between
// reads: a change of the local values (or of the parent) marks the transform
// and everything below it stale, and the next world read rebuilds only the
// stale part of the chain, with the same arithmetic as a fresh walk up.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  // A copy keeps the local values; its world values are worked out afresh.
  Transform(const Transform& other);

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markStale();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& rotation);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markStale();
  }
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void setRotation(const glm::quat& rotation);
  // World yaw in degrees, 0 … 360.
  float yaw() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Turns the object so that its forward axis points at `target`, keeping
  // its up axis as close to the world's up as possible. Does nothing when
  // the target is at the object's own position.
  void lookAt(const glm::vec3& target);

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;

  Transform* parent() const;
  std::size_t childCount() const;
  Transform& child(std::size_t index) const;

  // The rotation for Euler angles in degrees (z, then x, then y).
  static glm::quat fromEuler(const glm::vec3& degrees);

 private:
  friend class GameObject;

  // This transform and every one below it need their world values rebuilt.
  // A stale transform's children are always stale too, so the walk down
  // stops at one that already is.
  void markStale();
  // Rebuilds the world matrix and rotation if stale (the parent's first).
  void refresh() const;
  const glm::mat4& world() const;
  const glm::mat4& worldInverse() const;
  // The parent's world matrix (or its inverse); the identity at a root.
  const glm::mat4& parentWorld() const;
  const glm::mat4& parentWorldInverse() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 worldInverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
};

}  // namespace engine
