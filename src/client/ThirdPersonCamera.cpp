/*
 * Keeps a smoothed pivot and two angles, and works out from them where the eye stands and what it
 * sees. reset places everything at once, turn changes only the angles, and follow moves the pivot
 * and then lets placeEye shorten the arm to the eye where walls are in the way. The matrices,
 * toPicture and rayThrough read that stored eye, so a turn moves the eye itself only at the next
 * follow with time in it. hitBoxes and inside share one box frame: the yaw turns it about y and
 * the base is the middle of its underside.
 */
#include "client/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

namespace client {

namespace {

constexpr float kPi = 3.14159265358979f;

// An angle brought into −π … π.
float Wrapped(float angle) {
  // remainder rounds to the nearest whole turn, so 3.5 becomes about −2.78.
  return std::remainder(angle, 2.0f * kPi);
}

// The share of the way to its goal a smoothed value covers in `seconds` at `rate`.
float Catch(float rate, float seconds) {
  // Independent of the frame rate for a goal that stands still: two steps of 0.05 s leave the same
  // rest as one of 0.1 s. At rate 10, 0.1 s covers about 63 % of the way.
  return 1.0f - std::exp(-rate * seconds);
}

}  // namespace

void ThirdPersonCamera::reset(const glm::vec3& feet, float heading) {
  yaw_ = heading;
  pitch_ = kDefaultPitch;
  mouseSteered_ = false;
  pivot_ = feet + glm::vec3(0.0f, kPivotHeight, 0.0f);
  // Walls are not looked at here; the next follow pulls the eye in.
  eye_ = wantedEye();
}

void ThirdPersonCamera::turn(glm::vec2 mouseDelta) {
  if (mouseDelta == glm::vec2(0.0f)) return;
  mouseSteered_ = true;
  yaw_ = Wrapped(yaw_ + mouseDelta.x * kRadiansPerPixel);
  pitch_ = std::clamp(pitch_ + mouseDelta.y * kRadiansPerPixel, kLowestPitch, kHighestPitch);
}

void ThirdPersonCamera::follow(const glm::vec3& feet, float heading, float seconds,
                               std::span<const Box> walls) {
  if (seconds <= 0.0f) return;
  const glm::vec3 goal = feet + glm::vec3(0.0f, kPivotHeight, 0.0f);
  pivot_ += (goal - pivot_) * Catch(kFollowRate, seconds);
  // The difference is wrapped before it is scaled, so the yaw takes the short way round: from 3.0
  // to −3.0 it turns by about +0.28, not by −6.
  if (!mouseSteered_) yaw_ = Wrapped(yaw_ + Wrapped(heading - yaw_) * Catch(kHeadingRate, seconds));
  placeEye(walls);
}

glm::vec2 ThirdPersonCamera::groundForward() const {
  return {std::sin(yaw_), std::cos(yaw_)};
}

glm::vec2 ThirdPersonCamera::groundRight() const {
  return {std::cos(yaw_), -std::sin(yaw_)};
}

glm::vec3 ThirdPersonCamera::lookDirection() const {
  return {std::sin(yaw_) * std::cos(pitch_), -std::sin(pitch_), std::cos(yaw_) * std::cos(pitch_)};
}

glm::vec3 ThirdPersonCamera::wantedEye() const {
  const glm::vec3 look = lookDirection();
  const glm::vec2 right = groundRight();
  return pivot_ + glm::vec3(right.x, 0.0f, right.y) * kShoulder - look * kDistance;
}

void ThirdPersonCamera::placeEye(std::span<const Box> walls) {
  const glm::vec3 wanted = wantedEye();
  const glm::vec3 along = wanted - pivot_;
  const float length = glm::length(along);
  const Ray ray{pivot_, along / length};
  float reach = length;
  // A wall between the player and the eye: the eye comes in front of it.
  if (const std::optional<float> hit = hitBoxes(ray, walls, length + kWallMargin)) {
    // The search ran a margin past the wanted eye, so a wall just behind it counts too: with an
    // arm of 5.03, a wall at 5.1 puts the eye at 4.8.
    reach = std::min(reach, *hit - kWallMargin);
  }
  // Against a wall's side the eye can still lie within its margin: step in.
  const auto inWall = [&](float at) {
    const glm::vec3 point = ray.origin + ray.direction * at;
    return std::any_of(walls.begin(), walls.end(),
                       [&](const Box& box) { return inside(point, box, kWallMargin * 0.5f); });
  };
  // A pivot inside a wall gives a hit at 0 and a reach of −0.3; this brings it back in front of
  // the pivot.
  reach = std::max(reach, kNearestEye);
  while (reach > kNearestEye && inWall(reach)) reach = std::max(kNearestEye, reach - 0.1f);
  eye_ = ray.origin + ray.direction * reach;
  // A height in the world, not above the feet, applied after the wall tests.
  eye_.y = std::max(eye_.y, 0.3f);
}

glm::mat4 ThirdPersonCamera::view() const {
  const glm::vec3 look = lookDirection();
  // The game's world is left-handed (x right of z forward, y up).
  return glm::lookAtLH(eye_, eye_ + look, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 ThirdPersonCamera::projection() const {
  return glm::perspectiveLH_NO(glm::radians(kFieldOfView), aspect_, kNear, kFar);
}

std::optional<glm::vec2> ThirdPersonCamera::toPicture(const glm::vec3& world) const {
  const glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
  // w is the depth ahead of the eye, so this drops points behind it and avoids dividing by almost
  // nothing. Points ahead but beside the picture still come back, outside 0 … 1.
  if (clip.w <= 1e-4f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec2((ndc.x + 1.0f) * 0.5f, (1.0f - ndc.y) * 0.5f);
}

ThirdPersonCamera::Ray ThirdPersonCamera::rayThrough(glm::vec2 picture) const {
  const glm::vec3 look = lookDirection();
  // The pitch limits keep the look away from straight up or down, where this cross product would
  // vanish.
  const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), look));
  const glm::vec3 up = glm::cross(look, side);
  const float tanHalf = std::tan(glm::radians(kFieldOfView) * 0.5f);
  const float x = (picture.x * 2.0f - 1.0f) * tanHalf * aspect_;
  const float y = (1.0f - picture.y * 2.0f) * tanHalf;
  return {eye_, glm::normalize(look + side * x + up * y)};
}

std::optional<float> ThirdPersonCamera::hitBoxes(const Ray& ray, std::span<const Box> boxes,
                                                 float maxDistance) {
  std::optional<float> nearest;
  for (const Box& box : boxes) {
    // The ray in the box's own frame, the box centred on its origin.
    const glm::vec3 right(std::cos(box.yaw), 0.0f, -std::sin(box.yaw));
    const glm::vec3 ahead(std::sin(box.yaw), 0.0f, std::cos(box.yaw));
    const glm::vec3 from = ray.origin - (box.base + glm::vec3(0.0f, box.size.y * 0.5f, 0.0f));
    const glm::vec3 o(glm::dot(from, right), from.y, glm::dot(from, ahead));
    const glm::vec3 d(glm::dot(ray.direction, right), ray.direction.y,
                      glm::dot(ray.direction, ahead));
    const glm::vec3 half = box.size * 0.5f;
    // Starting at 0 rules out boxes behind the origin, and makes a ray that starts inside a box
    // hit it at 0.
    float enter = 0.0f;
    float leave = maxDistance;
    bool missed = false;
    for (int axis = 0; axis < 3 && !missed; ++axis) {
      // A ray parallel to these two faces never crosses them: it misses if it starts outside them,
      // and otherwise this axis sets no limit.
      if (std::abs(d[axis]) < 1e-7f) {
        missed = std::abs(o[axis]) > half[axis];
        continue;
      }
      float t0 = (-half[axis] - o[axis]) / d[axis];
      float t1 = (half[axis] - o[axis]) / d[axis];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      // The ray is in the box only while it is between all three pairs of faces, so it misses once
      // the latest entry passes the earliest exit.
      missed = enter > leave;
    }
    if (!missed && (!nearest || enter < *nearest)) nearest = enter;
  }
  return nearest;
}

bool ThirdPersonCamera::inside(const glm::vec3& point, const Box& box, float margin) {
  const glm::vec3 right(std::cos(box.yaw), 0.0f, -std::sin(box.yaw));
  const glm::vec3 ahead(std::sin(box.yaw), 0.0f, std::cos(box.yaw));
  const glm::vec3 from = point - box.base;
  const glm::vec3 half = box.size * 0.5f + margin;
  return std::abs(glm::dot(from, right)) <= half.x && std::abs(glm::dot(from, ahead)) <= half.z &&
         from.y >= -margin && from.y <= box.size.y + margin;
}

}  // namespace client
