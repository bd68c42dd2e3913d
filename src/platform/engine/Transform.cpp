/*
 * Derives world placement from local values on demand and turns world-space requests back into
 * local ones. Setters write only local values and then call markStale, which spreads down the
 * children. World reads go through refresh, which climbs to the nearest fresh ancestor and
 * rebuilds from there down. The inverse has its own flag because it is computed only when asked
 * for.
 */
#include "platform/engine/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// A root's parent space is the world itself. The inverse is worked out as the
// inverse of any other parent is, so a root's placement comes out the same to
// the last bit as it would from a fresh walk.
const glm::mat4& identity() {
  static const glm::mat4 value(1.0f);
  return value;
}
const glm::mat4& identityInverse() {
  static const glm::mat4 value = glm::inverse(glm::mat4(1.0f));
  return value;
}
}  // namespace

// The cached world values are left out and both stale flags keep their initial true, so the first
// world read rebuilds them.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, kRight);
  const glm::quat qy = glm::angleAxis(r.y, kUp);
  const glm::quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

void Transform::setLocalRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  markStale();
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = fromEuler(degrees);
  markStale();
}

Transform* Transform::parent() const {
  GameObject* up = gameObject().parentInWalk();
  return up ? &up->transform() : nullptr;
}

std::size_t Transform::childCount() const {
  return gameObject().childCount();
}

Transform& Transform::child(std::size_t index) const {
  return gameObject().child(index).transform();
}

// Must run after every change of a local value, or this transform and its descendants keep
// returning old world values.
void Transform::markStale() {
  if (stale_) return;
  stale_ = true;
  inverseStale_ = true;
  const GameObject& object = gameObject();
  for (GameObject* below : object.children_) below->transform().markStale();
}

void Transform::refresh() const {
  if (!stale_) return;
  const Transform* up = parent();
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  // parentWorld() refreshes the parent first, so a transform never becomes fresh under a stale
  // parent; markStale's early return depends on that.
  world_ = parentWorld() * local;
  // Rotation is combined from quaternions rather than read out of the matrix, so scale cannot
  // distort it. Normalizing stops rounding drift from building up along the chain.
  worldRotation_ = up ? glm::normalize(up->rotation() * localRotation_) : localRotation_;
  stale_ = false;
  inverseStale_ = true;
}

const glm::mat4& Transform::world() const {
  refresh();
  return world_;
}

const glm::mat4& Transform::worldInverse() const {
  refresh();
  if (inverseStale_) {
    worldInverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return worldInverse_;
}

const glm::mat4& Transform::parentWorld() const {
  const Transform* up = parent();
  return up ? up->world() : identity();
}

const glm::mat4& Transform::parentWorldInverse() const {
  const Transform* up = parent();
  return up ? up->worldInverse() : identityInverse();
}

glm::mat4 Transform::localToWorld() const {
  return world();
}

glm::mat4 Transform::worldToLocal() const {
  return worldInverse();
}

glm::vec3 Transform::position() const {
  // Needs only the parent's matrix, so this transform's own cache may stay stale.
  const glm::vec4 p = parentWorld() * glm::vec4(localPosition_, 1.0f);
  return glm::vec3(p);
}

void Transform::setPosition(const glm::vec3& position) {
  // The inverse takes the world point into the parent's space: under an unrotated, unscaled parent
  // at x = 10, world x = 12 is stored as 2.
  const glm::vec4 p = parentWorldInverse() * glm::vec4(position, 1.0f);
  localPosition_ = glm::vec3(p);
  markStale();
}

glm::quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

void Transform::setRotation(const glm::quat& rotation) {
  const Transform* up = parent();
  // Removes the parent's turn from the left, since world rotation is parent times local: a yaw of
  // 120 under a parent at 90 is stored as 30.
  localRotation_ =
      glm::normalize(up ? glm::inverse(up->rotation()) * rotation : glm::normalize(rotation));
  markStale();
}

float Transform::yaw() const {
  const glm::vec3 f = forward();
  // A forward axis pointing straight up or down has no heading, so 0 is returned.
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;
  float degrees = glm::degrees(std::atan2(f.x, f.z));
  // atan2 gives -180 to 180; facing -x yields -90, which becomes 270.
  if (degrees < 0.0f) degrees += 360.0f;
  // Adding 360 to a tiny negative angle can round to exactly 360, which must wrap to 0.
  if (degrees >= 360.0f) degrees -= 360.0f;
  return degrees;
}

glm::vec3 Transform::forward() const {
  return rotation() * kForward;
}
glm::vec3 Transform::right() const {
  return rotation() * kRight;
}
glm::vec3 Transform::up() const {
  return rotation() * kUp;
}

void Transform::lookAt(const glm::vec3& target) {
  const glm::vec3 offset = target - position();
  const float length = glm::length(offset);
  if (length <= 1e-6f) return;
  const glm::vec3 f = offset / length;
  const float yawRadians = std::atan2(f.x, f.z);
  // A positive turn about x tips forward downwards, hence the minus: f.y = 0.5 gives a pitch of
  // -30 degrees. The clamp keeps rounding just past 1 from making asin return NaN.
  const float pitchRadians = -std::asin(glm::clamp(f.y, -1.0f, 1.0f));
  // Pitch applies first, then yaw about the world's up, so no roll is introduced.
  setRotation(glm::angleAxis(yawRadians, kUp) * glm::angleAxis(pitchRadians, kRight));
}

}  // namespace engine
