// The third-person camera's maths, without GL: a pivot over the player's
// shoulder that follows the player with smoothing, a yaw and pitch (turned
// by the mouse, or easing in behind the player's heading when nothing turns
// it), an eye pulled in along the ray from the pivot so that no wall stands
// between it and the player and it never sits inside a wall, and the view
// and projection that go with it: world points on the picture and rays from
// picture points back into the world.
//
// The world is the game's: x right and z forward when the yaw is 0, y up,
// a yaw of 90 degrees facing +x (as the characters' headings are).
// A plain value; any thread.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>

#include "client/WallBox.h"

namespace client {

class ThirdPersonCamera {
 public:
  // A wall for the camera.
  using Box = WallBox;
  // A ray: an origin and a unit direction.
  struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
  };

  static constexpr float kPivotHeight = 2.0f;   // over the player's feet
  static constexpr float kShoulder = 0.55f;     // to the player's right
  static constexpr float kDistance = 5.0f;      // pivot to eye, unobstructed
  static constexpr float kWallMargin = 0.3f;    // the eye keeps this far from walls
  static constexpr float kNearestEye = 0.4f;    // the eye comes no nearer the pivot
  static constexpr float kFollowRate = 10.0f;   // 1/s: how fast the pivot catches up
  static constexpr float kHeadingRate = 3.0f;   // 1/s: how fast the yaw eases behind
  static constexpr float kFieldOfView = 60.0f;  // degrees, vertical
  static constexpr float kNear = 0.1f;
  static constexpr float kFar = 150.0f;
  static constexpr float kDefaultPitch = 0.17f;       // radians, looking down
  static constexpr float kLowestPitch = -0.35f;       // looking up at most this far
  static constexpr float kHighestPitch = 0.9f;        // looking down at most this far
  static constexpr float kRadiansPerPixel = 0.0035f;  // mouse turn

  // Jumps straight to a player at `feet` facing `heading` radians: a new level.
  void reset(const glm::vec3& feet, float heading);
  // Turns by a mouse movement in pixels (x right, y down); from then on the
  // yaw follows the mouse only.
  void turn(glm::vec2 mouseDelta);
  bool mouseSteered() const { return mouseSteered_; }
  // One step of following a player at `feet` facing `heading` over `seconds`
  // (0 stands still: a pause, a pop-up). `walls` pull the eye in.
  void follow(const glm::vec3& feet, float heading, float seconds, std::span<const Box> walls);
  // The picture's width over its height.
  void setAspect(float aspect) { aspect_ = aspect; }

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  glm::vec3 pivot() const { return pivot_; }
  glm::vec3 eye() const { return eye_; }
  // The way the camera looks, and its right, on the ground plane (unit).
  glm::vec2 groundForward() const;
  glm::vec2 groundRight() const;
  // The way the camera looks (unit).
  glm::vec3 lookDirection() const;

  glm::mat4 view() const;
  glm::mat4 projection() const;
  glm::mat4 viewProjection() const { return projection() * view(); }
  // A world point on the picture, x and y from 0 to 1 (y down); none when it
  // lies behind the camera.
  std::optional<glm::vec2> toPicture(const glm::vec3& world) const;
  // The ray from the eye through a picture point (0 … 1, y down).
  Ray rayThrough(glm::vec2 picture) const;

  // Where a ray first meets one of the boxes, as a distance along it.
  static std::optional<float> hitBoxes(const Ray& ray, std::span<const Box> boxes,
                                       float maxDistance);
  // Whether a point lies inside a box grown by `margin` on every side.
  static bool inside(const glm::vec3& point, const Box& box, float margin);

 private:
  // The eye the pivot and angles ask for, before the walls pull it in.
  glm::vec3 wantedEye() const;
  void placeEye(std::span<const Box> walls);

  glm::vec3 pivot_{0.0f, kPivotHeight, 0.0f};
  glm::vec3 eye_{0.0f, kPivotHeight, -kDistance};
  float yaw_ = 0.0f;
  float pitch_ = kDefaultPitch;
  float aspect_ = 16.0f / 9.0f;
  bool mouseSteered_ = false;
};

}  // namespace client
