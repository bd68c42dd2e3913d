// World placement through the parent chain, yaw and turning to look at a point.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

class TransformTest : public testing_support::EngineTest {};

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, WorldPositionComposesParentPlacementRotationAndScale) {
  auto parent = make("Parent");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  auto child = make("Child", parent.tryGet());
  child->transform().setLocalPosition({0, 0, 1});
  expectNear(child->transform().position(), {12, 0, 0});

  child->transform().setPosition({10, 5, 0});
  expectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, YawCoversTheWholeTurn) {
  auto object = make("Turner");
  for (float degrees : {0.0f, 45.0f, 90.0f, 150.0f, 200.0f, 270.0f, 359.0f}) {
    object->transform().setLocalEulerAngles({0, degrees, 0});
    EXPECT_NEAR(object->transform().yaw(), degrees, 1e-3f) << degrees;
  }
}

TEST_F(TransformTest, LookAtPointsTheForwardAxisAtTheTarget) {
  auto object = make("Looker");
  object->transform().setPosition({1, 0, 1});
  object->transform().lookAt({1, 3, 5});
  expectNear(object->transform().forward(), glm::normalize(glm::vec3(0, 3, 4)));
  const glm::quat before = object->transform().rotation();
  object->transform().lookAt({1, 0, 1});  // its own position: no turn
  EXPECT_TRUE(glm::all(glm::epsilonEqual(object->transform().rotation(), before, 1e-6f)));
}

TEST_F(TransformTest, SettingWorldRotationUnderATurnedParent) {
  auto parent = make("Parent");
  parent->transform().setLocalEulerAngles({0, 90, 0});
  auto child = make("Child", parent.tryGet());
  child->transform().setRotation(glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(child->transform().yaw(), 0.0f, 1e-3f);
  EXPECT_NEAR(child->transform().localRotation().y, -std::sin(glm::radians(45.0f)), 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAskedOtherwise) {
  auto a = make("A");
  a->transform().setPosition({5, 0, 0});
  auto b = make("B");
  b->transform().setPosition({1, 1, 1});
  b->setParent(a.tryGet());
  expectNear(b->transform().position(), {1, 1, 1});
  b->setParent(nullptr, false);
  expectNear(b->transform().position(), {-4, 1, 1});
  EXPECT_THROW(a->setParent(a.tryGet()), std::logic_error);
}

}  // namespace
