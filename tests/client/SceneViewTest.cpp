/*
 * Checks how the top-down view turns world positions into reference pixels and back, and keys or a
 * pointer into directions on the ground. The tests place characters in the fixture's engine, call
 * follow() so that the view takes in the player and the canvas, and only then question the view.
 * After moving, felling or destroying the player they call follow() again before the next
 * question. Ground directions and the camera are pairs of world x and z.
 */
#include "client/SceneView.h"

#include <gtest/gtest.h>

#include "client/ReferenceViewport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "support/EngineTest.h"

namespace client {
namespace {

class SceneViewTest : public testing_support::EngineTest {
 protected:
  engine::Ref<kit::CharacterDriver> character(const std::string& name, glm::vec3 at, bool player) {
    engine::Ref<engine::GameObject> body = make(name);
    body->transform().setPosition(at);
    engine::Ref<kit::CharacterDriver> driver = body->addComponent<kit::CharacterDriver>();
    driver->isPlayer = player;
    return driver;
  }

  void follow(glm::vec2 canvas = {ReferenceViewport::kWidth, ReferenceViewport::kHeight}) {
    view.follow(*host, canvas);
  }

  SceneView view;
};

TEST_F(SceneViewTest, WithoutALevelThereIsNothingToDraw) {
  // An object without a CharacterDriver does not make a world.
  make("MenuThing");
  follow();
  EXPECT_FALSE(view.hasWorld());
}

TEST_F(SceneViewTest, TheCameraFollowsThePlayerNotTheEnemies) {
  // The enemy is made first, so a view that simply took the first character it found would centre
  // on (-7, 3) and fail.
  character("Enemy", {-7.0f, 0.0f, 3.0f}, false);
  engine::Ref<kit::CharacterDriver> player = character("Player", {4.0f, 0.0f, -2.0f}, true);
  follow();
  ASSERT_TRUE(view.hasWorld());
  EXPECT_EQ(view.camera(), glm::vec2(4.0f, -2.0f));
  const glm::vec2 centre = view.groundToReference(player->transform().position());
  EXPECT_FLOAT_EQ(centre.x, ReferenceViewport::kWidth / 2);
  EXPECT_FLOAT_EQ(centre.y, ReferenceViewport::kHeight / 2);

  player->transform().setPosition({5.0f, 0.0f, -2.0f});
  follow();
  EXPECT_EQ(view.camera(), glm::vec2(5.0f, -2.0f));
}

TEST_F(SceneViewTest, WorldXRunsRightAndWorldZRunsUpTheScreen) {
  character("Player", {0.0f, 0.0f, 0.0f}, true);
  follow();
  const glm::vec2 origin = view.groundToReference({0.0f, 0.0f, 0.0f});
  const glm::vec2 right = view.groundToReference({1.0f, 0.0f, 0.0f});
  const glm::vec2 ahead = view.groundToReference({0.0f, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(right.x - origin.x, SceneView::kPixelsPerUnit);
  EXPECT_FLOAT_EQ(right.y, origin.y);
  // Reference y grows downward, so the point ahead has the smaller y and is the one subtracted.
  EXPECT_FLOAT_EQ(origin.y - ahead.y, SceneView::kPixelsPerUnit);
  // Height does not move a point on the picture seen from above.
  EXPECT_EQ(view.groundToReference({0.0f, 5.0f, 0.0f}), origin);
  const glm::vec3 back = view.toWorld(view.groundToReference({2.5f, 0.0f, -1.5f}));
  EXPECT_NEAR(back.x, 2.5f, 1e-4f);
  EXPECT_NEAR(back.z, -1.5f, 1e-4f);
  // Every point is seen from above.
  ASSERT_TRUE(view.toReference({-40.0f, 0.0f, 90.0f}));
  EXPECT_EQ(*view.toReference({-40.0f, 0.0f, 90.0f}), view.groundToReference({-40, 0, 90}));
  // The keys move along the screen: up is world +z.
  EXPECT_EQ(view.moveAxes({0.0f, 1.0f}), glm::vec2(0.0f, 1.0f));
  EXPECT_EQ(view.moveAxes({-1.0f, 0.0f}), glm::vec2(-1.0f, 0.0f));
}

TEST_F(SceneViewTest, OnAWiderCanvasThePlayerStaysInTheMiddle) {
  character("Player", {3.0f, 0.0f, 1.0f}, true);
  follow({2340.0f, 1080.0f});
  EXPECT_EQ(view.canvas(), glm::vec2(2340.0f, 1080.0f));
  // The player lands on half of each side, 2340 / 2 and 1080 / 2, not on the 960 of the default
  // canvas.
  EXPECT_EQ(view.groundToReference({3.0f, 0.0f, 1.0f}), glm::vec2(1170.0f, 540.0f));
}

struct AimCase {
  const char* what;
  glm::vec2 pointer;  // reference pixels; the player stands at (960, 540)
  // World x and z: of unit length, or zero inside the dead zone.
  glm::vec2 aim;
};

TEST_F(SceneViewTest, ThePointerAimsFromTheLivingPlayerOnTheGround) {
  engine::Ref<kit::CharacterDriver> player = character("Player", {4.0f, 0.0f, -2.0f}, true);
  character("Enemy", {0.0f, 0.0f, 0.0f}, false);
  follow();
  // The aim is the pointer's offset from the player with y flipped, scaled to length one: (860,
  // 640) is 100 left and 100 below, so (-1, -1) / sqrt(2). An offset of (2, 1) is too short to
  // aim, yet still gives a value, a zero one.
  const AimCase cases[] = {
      {"above: forward, world +z", {960.0f, 240.0f}, {0.0f, 1.0f}},
      {"right: world +x", {1500.0f, 540.0f}, {1.0f, 0.0f}},
      {"below and left", {860.0f, 640.0f}, {-0.70710677f, -0.70710677f}},
      {"inside the dead zone: nowhere", {962.0f, 541.0f}, {0.0f, 0.0f}},
  };
  for (const AimCase& c : cases) {
    const std::optional<glm::vec2> aim = view.aimAxes(c.pointer);
    ASSERT_TRUE(aim) << c.what;
    EXPECT_NEAR(aim->x, c.aim.x, 1e-5f) << c.what;
    EXPECT_NEAR(aim->y, c.aim.y, 1e-5f) << c.what;
  }
  // A fallen player, or none, aims at nothing.
  player->isAlive = false;
  follow();
  EXPECT_FALSE(view.aimAxes({960.0f, 240.0f}));
  // The enemy is still alive here, so an empty result also shows that the view does not aim from
  // another character instead.
  host->destroyImmediate(player->gameObject());
  follow();
  EXPECT_FALSE(view.aimAxes({960.0f, 240.0f}));
}

}  // namespace
}  // namespace client
