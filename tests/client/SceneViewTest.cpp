/*
 * Checks the view from above that turns world positions into reference pixels. The tests build
 * characters in the engine, call follow() to let the view pick up the player's position, and then
 * compare the camera and the conversions in both directions.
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
  // Builds a body with a driver at `at`, where y is the height. The player flag is set before the
  // test calls follow(), which has to tell player and enemies apart by it.
  engine::Ref<kit::CharacterDriver> character(const std::string& name, glm::vec3 at, bool player) {
    engine::Ref<engine::GameObject> body = make(name);
    body->transform().setPosition(at);
    engine::Ref<kit::CharacterDriver> driver = body->addComponent<kit::CharacterDriver>();
    driver->isPlayer = player;
    return driver;
  }

  SceneView view;
};

TEST_F(SceneViewTest, WithoutALevelThereIsNothingToDraw) {
  make("MenuThing");
  view.follow(*host);
  EXPECT_FALSE(view.hasWorld());
}

TEST_F(SceneViewTest, TheCameraFollowsThePlayerNotTheEnemies) {
  // The enemy is made first, so a view that simply took the first character would fail here.
  character("Enemy", {-7.0f, 0.0f, 3.0f}, false);
  engine::Ref<kit::CharacterDriver> player = character("Player", {4.0f, 0.0f, -2.0f}, true);
  view.follow(*host);
  ASSERT_TRUE(view.hasWorld());
  // The camera holds the world's x and z; the height is left out.
  EXPECT_EQ(view.camera(), glm::vec2(4.0f, -2.0f));
  const glm::vec2 centre = view.toReference(player->transform().position());
  EXPECT_FLOAT_EQ(centre.x, ReferenceViewport::kWidth / 2);
  EXPECT_FLOAT_EQ(centre.y, ReferenceViewport::kHeight / 2);

  // Moving the player does not move the camera by itself; the next follow() does.
  player->transform().setPosition({5.0f, 0.0f, -2.0f});
  view.follow(*host);
  EXPECT_EQ(view.camera(), glm::vec2(5.0f, -2.0f));
}

TEST_F(SceneViewTest, WorldXRunsRightAndWorldZRunsUpTheScreen) {
  character("Player", {0.0f, 0.0f, 0.0f}, true);
  view.follow(*host);
  const glm::vec2 origin = view.toReference({0.0f, 0.0f, 0.0f});
  const glm::vec2 right = view.toReference({1.0f, 0.0f, 0.0f});
  const glm::vec2 ahead = view.toReference({0.0f, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(right.x - origin.x, SceneView::kPixelsPerUnit);
  EXPECT_FLOAT_EQ(right.y, origin.y);
  // Screen y grows downwards, so a point further ahead has the smaller y.
  EXPECT_FLOAT_EQ(origin.y - ahead.y, SceneView::kPixelsPerUnit);
  // Height does not move a point on the picture seen from above.
  EXPECT_EQ(view.toReference({0.0f, 5.0f, 0.0f}), origin);
  // Only x and z are compared after the round trip, because the picture does not keep the height.
  const glm::vec3 back = view.toWorld(view.toReference({2.5f, 0.0f, -1.5f}));
  EXPECT_NEAR(back.x, 2.5f, 1e-4f);
  EXPECT_NEAR(back.z, -1.5f, 1e-4f);
}

}  // namespace
}  // namespace client
