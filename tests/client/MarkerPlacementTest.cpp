// Enemy markers for both views: a mark where the enemy is on the screen, an
// arrow at the area's edge toward one off it, an arrow toward the side of
// one behind a 3D camera, and never an arrow over the HUD's top bar.
#include "client/MarkerPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace client {
namespace {

const glm::vec2 kCanvas(1920.0f, 1080.0f);
constexpr float kTopBar = 150.0f;  // the HUD's pause control reaches this far down

TEST(MarkerPlacementTest, EachEnemyGetsAMarkOrAnArrowTowardIt) {
  struct Case {
    const char* what;
    std::optional<glm::vec2> seen;
    float bearing;
    bool onScreen;
    glm::vec2 toward;  // for an arrow
  };
  const Case cases[] = {
      {"on the screen", glm::vec2(900, 500), 0, true, {0, 0}},
      {"on the screen under the top bar's band", glm::vec2(900, 100), 0, true, {0, 0}},
      {"off to the right", glm::vec2(4000, 615), 0, false, {1, 0}},
      {"far above the screen", glm::vec2(960, -3000), 0, false, {0, -1}},
      {"behind the camera", std::nullopt, 180, false, {0, 1}},
      {"behind, to the right", std::nullopt, 90, false, {1, 0}},
      {"behind, to the left and back", std::nullopt, -135, false, glm::normalize(glm::vec2(-1, 1))},
  };
  const MarkerPlacement placement(kCanvas, kTopBar);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MarkerPlacement::Placed placed = placement.place(c.seen, c.bearing);
    ASSERT_EQ(placed.onScreen, c.onScreen);
    if (c.onScreen) {
      EXPECT_EQ(placed.at, *c.seen);
      continue;
    }
    EXPECT_NEAR(placed.toward.x, c.toward.x, 0.02f);
    EXPECT_NEAR(placed.toward.y, c.toward.y, 0.02f);
    // The arrow sits on the area's edge.
    const bool onEdge = std::abs(placed.at.x - placement.low().x) < 0.5f ||
                        std::abs(placed.at.x - placement.high().x) < 0.5f ||
                        std::abs(placed.at.y - placement.low().y) < 0.5f ||
                        std::abs(placed.at.y - placement.high().y) < 0.5f;
    EXPECT_TRUE(onEdge) << placed.at.x << ", " << placed.at.y;
  }
}

TEST(MarkerPlacementTest, NoArrowReachesIntoTheTopBarFromAnySide) {
  const MarkerPlacement placement(kCanvas, kTopBar);
  for (float degrees = 0.0f; degrees < 360.0f; degrees += 5.0f) {
    SCOPED_TRACE(degrees);
    const float r = glm::radians(degrees);
    const glm::vec2 far = kCanvas * 0.5f + glm::vec2(std::cos(r), std::sin(r)) * 5000.0f;
    for (const MarkerPlacement::Placed& placed :
         {placement.place(far, 0.0f), placement.place(std::nullopt, degrees)}) {
      ASSERT_FALSE(placed.onScreen);
      // The arrow's tip and its two back corners, as the interface draws them.
      const glm::vec2 side(-placed.toward.y, placed.toward.x);
      for (const glm::vec2 corner : {placed.at + placed.toward * 24.0f, placed.at + side * 16.0f,
                                     placed.at - side * 16.0f}) {
        EXPECT_GT(corner.y, kTopBar);
        EXPECT_GT(corner.x, 0.0f);
        EXPECT_LT(corner.x, kCanvas.x);
        EXPECT_LT(corner.y, kCanvas.y);
      }
    }
  }
}

}  // namespace
}  // namespace client
