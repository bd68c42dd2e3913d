// The third-person camera's maths, without GL: where it settles behind the
// player, how its smoothing converges, how walls pull it in and never hold
// it, that it waits while the game stands still, and that the picture's
// points and rays agree.
#include "client/ThirdPersonCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

namespace client {
namespace {

using Box = ThirdPersonCamera::Box;
constexpr float kStep = 1.0f / 60.0f;

// Follows a player standing at `feet` for `seconds` in frames.
void Settle(ThirdPersonCamera& camera, const glm::vec3& feet, float heading,
            const std::vector<Box>& walls = {}, float seconds = 3.0f) {
  for (float t = 0.0f; t < seconds; t += kStep) camera.follow(feet, heading, kStep, walls);
}

// Whether the segment from the pivot to the eye passes through a wall.
bool WallBetween(const ThirdPersonCamera& camera, const std::vector<Box>& walls) {
  const glm::vec3 along = camera.eye() - camera.pivot();
  const float length = glm::length(along);
  return ThirdPersonCamera::hitBoxes({camera.pivot(), along / length}, walls, length).has_value();
}

TEST(ThirdPersonCameraTest, SettlesBehindAndAboveThePlayersHeading) {
  for (const float degrees : {0.0f, 90.0f, 180.0f, -45.0f, 135.0f}) {
    SCOPED_TRACE(degrees);
    const float heading = glm::radians(degrees);
    const glm::vec3 feet(3.0f, 0.0f, -2.0f);
    ThirdPersonCamera camera;
    camera.reset(feet, 0.0f);
    Settle(camera, feet, heading);
    const glm::vec3 toPlayer = feet - camera.eye();
    const glm::vec2 ahead(std::sin(heading), std::cos(heading));
    // Behind the player, looking the way it faces (the shoulder's offset aside).
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(toPlayer.x, toPlayer.z)), ahead), 0.98f);
    EXPECT_GT(glm::dot(camera.groundForward(), ahead), 0.999f);
    EXPECT_GT(camera.eye().y, feet.y + ThirdPersonCamera::kPivotHeight);
    EXPECT_NEAR(glm::distance(camera.eye(), camera.pivot()), ThirdPersonCamera::kDistance + 0.03f,
                0.05f);
  }
}

TEST(ThirdPersonCameraTest, SmoothingClosesInOnAMovedPlayerAndConverges) {
  ThirdPersonCamera camera;
  camera.reset({0.0f, 0.0f, 0.0f}, 0.0f);
  const glm::vec3 moved(6.0f, 0.0f, 2.0f);
  const glm::vec3 goal = moved + glm::vec3(0.0f, ThirdPersonCamera::kPivotHeight, 0.0f);
  float gap = glm::distance(camera.pivot(), goal);
  camera.follow(moved, 0.0f, kStep, {});
  // One frame goes part of the way, not all of it.
  const float first = glm::distance(camera.pivot(), goal);
  EXPECT_LT(first, gap);
  EXPECT_GT(first, gap * 0.5f);
  gap = first;
  for (int i = 0; i < 120; ++i) {
    camera.follow(moved, 0.0f, kStep, {});
    const float now = glm::distance(camera.pivot(), goal);
    ASSERT_LE(now, gap);
    gap = now;
  }
  EXPECT_LT(gap, 1e-3f);
  // The same time in longer frames comes to the same place.
  ThirdPersonCamera coarse;
  coarse.reset({0.0f, 0.0f, 0.0f}, 0.0f);
  for (int i = 0; i < 40; ++i) coarse.follow(moved, 0.0f, kStep * 3.0f, {});
  EXPECT_LT(glm::distance(coarse.pivot(), goal), 1e-3f);
}

TEST(ThirdPersonCameraTest, AWallBetweenItAndThePlayerPullsItInFrontOfTheWall) {
  // The player faces +z; a wall 2.5 units behind it across the whole view.
  const std::vector<Box> walls = {{{0.0f, 0.0f, -2.5f}, {20.0f, 6.0f, 1.0f}, 0.0f}};
  ThirdPersonCamera camera;
  camera.reset({0.0f, 0.0f, 0.0f}, 0.0f);
  Settle(camera, {0.0f, 0.0f, 0.0f}, 0.0f, walls);
  EXPECT_GT(camera.eye().z, -2.0f);  // the wall's near face
  EXPECT_LT(camera.eye().z, 0.0f);   // still behind the player
  EXPECT_FALSE(WallBetween(camera, walls));
  EXPECT_FALSE(ThirdPersonCamera::inside(camera.eye(), walls[0], 0.0f));
  // Without the wall it stands back at its full distance.
  ThirdPersonCamera open;
  open.reset({0.0f, 0.0f, 0.0f}, 0.0f);
  Settle(open, {0.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_LT(open.eye().z, -4.0f);
}

TEST(ThirdPersonCameraTest, NeverEndsInsideAWallWhereverThePlayerTurns) {
  struct Case {
    const char* what;
    glm::vec3 feet;
    std::vector<Box> walls;
  };
  const Case cases[] = {
      {"a wall at the back", {0, 0, 0}, {{{0, 0, -1.2f}, {10, 3, 1}, 0}}},
      {"a wall at the right shoulder", {0, 0, 0}, {{{0.9f, 0, 0}, {0.6f, 3, 10}, 0}}},
      {"a corner",
       {0, 0, 0},
       {{{0, 0, -1.0f}, {10, 3, 0.5f}, 0}, {{1.0f, 0, 0}, {0.5f, 3, 10}, 0}}},
      {"a turned pillar behind", {0, 0, 0}, {{{0.5f, 0, -3.0f}, {2, 4, 2}, 0.7f}}},
      {"a low wall the eye looks over", {0, 0, 0}, {{{0, 0, -2.0f}, {10, 1, 0.5f}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThirdPersonCamera camera;
    camera.reset(c.feet, 0.0f);
    for (float degrees = -180.0f; degrees < 180.0f; degrees += 15.0f) {
      SCOPED_TRACE(degrees);
      Settle(camera, c.feet, glm::radians(degrees), c.walls, 0.5f);
      for (const Box& wall : c.walls) {
        ASSERT_FALSE(ThirdPersonCamera::inside(camera.eye(), wall, 0.0f));
      }
      ASSERT_FALSE(WallBetween(camera, c.walls));
    }
  }
}

TEST(ThirdPersonCameraTest, StandsStillWhileTheGameDoes) {
  ThirdPersonCamera camera;
  camera.reset({0.0f, 0.0f, 0.0f}, 0.0f);
  Settle(camera, {0.0f, 0.0f, 0.0f}, 0.0f);
  const glm::vec3 eye = camera.eye();
  const float yaw = camera.yaw();
  // A pause: no time passes, whatever the player's place and heading say.
  for (int i = 0; i < 30; ++i) camera.follow({4.0f, 0.0f, 4.0f}, 2.0f, 0.0f, {});
  EXPECT_EQ(camera.eye(), eye);
  EXPECT_EQ(camera.yaw(), yaw);
  camera.follow({4.0f, 0.0f, 4.0f}, 2.0f, kStep, {});
  EXPECT_NE(camera.eye(), eye);
}

TEST(ThirdPersonCameraTest, TheMouseTurnsItAndTheHeadingNoLongerPullsItBack) {
  ThirdPersonCamera camera;
  camera.reset({0.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_FALSE(camera.mouseSteered());
  camera.turn({100.0f, 0.0f});
  EXPECT_TRUE(camera.mouseSteered());
  const float yaw = camera.yaw();
  EXPECT_NEAR(yaw, 100.0f * ThirdPersonCamera::kRadiansPerPixel, 1e-6f);
  Settle(camera, {0.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_EQ(camera.yaw(), yaw);
  // Up and down stop at their limits.
  camera.turn({0.0f, 100000.0f});
  EXPECT_EQ(camera.pitch(), ThirdPersonCamera::kHighestPitch);
  camera.turn({0.0f, -100000.0f});
  EXPECT_EQ(camera.pitch(), ThirdPersonCamera::kLowestPitch);
}

TEST(ThirdPersonCameraTest, PicturePointsAndRaysAgreeAndPointsBehindHaveNone) {
  ThirdPersonCamera camera;
  camera.setAspect(16.0f / 9.0f);
  camera.reset({0.0f, 0.0f, 0.0f}, glm::radians(30.0f));
  for (const glm::vec3 point : {glm::vec3(1, 1, 8), glm::vec3(-6, 0, 15), glm::vec3(3, 4, 4)}) {
    const std::optional<glm::vec2> at = camera.toPicture(point);
    ASSERT_TRUE(at);
    const ThirdPersonCamera::Ray ray = camera.rayThrough(*at);
    const glm::vec3 toPoint = glm::normalize(point - ray.origin);
    EXPECT_GT(glm::dot(ray.direction, toPoint), 0.99999f);
  }
  // The middle of the picture is where the camera looks; x grows to its right.
  const glm::vec3 ahead = camera.eye() + camera.lookDirection() * 10.0f;
  EXPECT_NEAR(camera.toPicture(ahead)->x, 0.5f, 1e-4f);
  EXPECT_NEAR(camera.toPicture(ahead)->y, 0.5f, 1e-4f);
  const glm::vec2 right = camera.groundRight();
  EXPECT_GT(camera.toPicture(ahead + glm::vec3(right.x, 0, right.y))->x, 0.5f);
  EXPECT_LT(camera.toPicture(ahead + glm::vec3(0, 1, 0))->y, 0.5f);
  EXPECT_FALSE(camera.toPicture(camera.eye() - camera.lookDirection() * 3.0f));
}

TEST(ThirdPersonCameraTest, RaysMeetTurnedBoxesAtTheirFaces) {
  struct Case {
    const char* what;
    Box box;
    ThirdPersonCamera::Ray ray;
    std::optional<float> distance;
  };
  const float quarter = glm::radians(90.0f);
  const Case cases[] = {
      {"straight on", {{0, 0, 5}, {2, 2, 2}, 0}, {{0, 1, 0}, {0, 0, 1}}, 4.0f},
      {"a long box turned a quarter",
       {{0, 0, 5}, {6, 2, 1}, quarter},
       {{0, 1, 0}, {0, 0, 1}},
       2.0f},
      {"over its top", {{0, 0, 5}, {2, 2, 2}, 0}, {{0, 2.5f, 0}, {0, 0, 1}}, std::nullopt},
      {"from inside", {{0, 0, 0}, {2, 2, 2}, 0}, {{0, 1, 0}, {0, 0, 1}}, 0.0f},
      {"beyond the reach", {{0, 0, 50}, {2, 2, 2}, 0}, {{0, 1, 0}, {0, 0, 1}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Box boxes[] = {c.box};
    const std::optional<float> hit = ThirdPersonCamera::hitBoxes(c.ray, boxes, 20.0f);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_NEAR(*hit, *c.distance, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace client
