// World placement through the parent chain, yaw and turning to look at a point.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

// World values are checked in two ways. Small hierarchies are compared with positions worked out
// by hand, within a tolerance, while longer chains are compared exactly with matrices rebuilt from
// the local values. Because world values are kept between reads, many tests read first, then write
// somewhere in the chain and read again; without the first read, a value left stale by the write
// would go unseen.
class TransformTest : public testing_support::EngineTest {};

// The tolerance takes up the rounding that sines, cosines and matrix products bring in.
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
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
  // then moved by the parent's (10, 0, 0).
  expectNear(child->transform().position(), {12, 0, 0});

  child->transform().setPosition({10, 5, 0});
  // The way back undoes the same steps: the offset from the parent is (0, 5, 0), the turn about y
  // leaves it alone, and dividing by the scale of 2 gives 2.5.
  expectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, YawCoversTheWholeTurn) {
  auto object = make("Turner");
  // The angles reach every quarter of the turn, because 150 degrees has the same sine as 30 and
  // 270 could come back as -90. The result has to lie between 0 and 360.
  for (float degrees : {0.0f, 45.0f, 90.0f, 150.0f, 200.0f, 270.0f, 359.0f}) {
    object->transform().setLocalEulerAngles({0, degrees, 0});
    EXPECT_NEAR(object->transform().yaw(), degrees, 1e-3f) << degrees;
  }
}

TEST_F(TransformTest, LookAtPointsTheForwardAxisAtTheTarget) {
  auto object = make("Looker");
  object->transform().setPosition({1, 0, 1});
  object->transform().lookAt({1, 3, 5});
  // The target lies (0, 3, 4) away, which has length 5, so the forward axis becomes (0, 0.6, 0.8).
  expectNear(object->transform().forward(), glm::normalize(glm::vec3(0, 3, 4)));
  const glm::quat before = object->transform().rotation();
  object->transform().lookAt({1, 0, 1});  // its own position: no turn
  EXPECT_TRUE(glm::all(glm::epsilonEqual(object->transform().rotation(), before, 1e-6f)));
}

TEST_F(TransformTest, SettingWorldRotationUnderATurnedParent) {
  auto parent = make("Parent");
  parent->transform().setLocalEulerAngles({0, 90, 0});
  auto child = make("Child", parent.tryGet());
  // The quaternion takes w first, so this is the rotation that turns nothing.
  child->transform().setRotation(glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(child->transform().yaw(), 0.0f, 1e-3f);
  // To face straight ahead in the world, the child must undo its parent's turn with -90 degrees
  // about y. The y part of that quaternion is the sine of half the angle, about -0.707.
  EXPECT_NEAR(child->transform().localRotation().y, -std::sin(glm::radians(45.0f)), 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAskedOtherwise) {
  auto a = make("A");
  a->transform().setPosition({5, 0, 0});
  auto b = make("B");
  b->transform().setPosition({1, 1, 1});
  // By default the world position is kept, so the local position becomes (1, 1, 1) minus (5, 0,
  // 0), which is (-4, 1, 1).
  b->setParent(a.tryGet());
  expectNear(b->transform().position(), {1, 1, 1});
  // With false the local values are kept instead, and without a parent they are the world values.
  b->setParent(nullptr, false);
  expectNear(b->transform().position(), {-4, 1, 1});
  // An object that was its own parent would make a walk up the chain endless.
  EXPECT_THROW(a->setParent(a.tryGet()), std::logic_error);
}

}  // namespace

// ---- kept world values ----

namespace {

// The world matrix from the local values alone, walking up afresh: what every
// kept world value must match exactly.
glm::mat4 FreshWorld(const engine::Transform& t) {
  // Read from right to left, a point is scaled, then turned, then moved. The results are compared
  // without tolerance, so the order and grouping of these products matter: another grouping could
  // differ in the last bit.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  const engine::Transform* up = t.parent();
  return (up ? FreshWorld(*up) : glm::mat4(1.0f)) * local;
}

// An object's own rotation and scale do not move its origin, so only the parent's world matrix is
// applied to the local position.
glm::vec3 FreshPosition(const engine::Transform& t) {
  const engine::Transform* up = t.parent();
  return glm::vec3((up ? FreshWorld(*up) : glm::mat4(1.0f)) * glm::vec4(t.localPosition(), 1.0f));
}

// A chain of `depth` objects, each a step along and a turn from the last.
std::vector<engine::Ref<engine::GameObject>> Chain(engine::Engine& host, int depth) {
  std::vector<engine::Ref<engine::GameObject>> chain;
  for (int i = 0; i < depth; ++i) {
    // The first link has no parent, and the test of i also keeps back() from being called on an
    // empty vector.
    chain.push_back(
        host.createObject("Link" + std::to_string(i), i ? chain.back().tryGet() : nullptr));
    // The height cycles through 0, 0.25 and 0.5 and each link adds 7 degrees of turn, so a link's
    // place depends on all the links above it.
    chain.back()->transform().setLocalPosition({0.5f, 0.25f * static_cast<float>(i % 3), 1.0f});
    chain.back()->transform().setLocalEulerAngles({0.0f, 7.0f, 0.0f});
  }
  return chain;
}

// Besides checking, this reads the world values of every link, so calling it before a write makes
// sure there are kept values that the write has to outdate.
void ExpectExactlyFresh(const std::vector<engine::Ref<engine::GameObject>>& chain) {
  for (const auto& link : chain) {
    const engine::Transform& t = link->transform();
    EXPECT_EQ(t.localToWorld(), FreshWorld(t)) << link->name();
    EXPECT_EQ(t.position(), FreshPosition(t)) << link->name();
  }
}

}  // namespace

TEST_F(TransformTest, MovingAParentMovesAChildWhosePlacementWasAlreadyRead) {
  auto parent = make("Parent");
  auto child = make("Child", parent.tryGet());
  child->transform().setLocalPosition({0, 0, 1});
  expectNear(child->transform().position(), {0, 0, 1});  // kept from here on
  expectNear(child->transform().forward(), {0, 0, 1});

  parent->transform().setPosition({5, 0, 0});
  expectNear(child->transform().position(), {5, 0, 1});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  // The turn carries the child's offset from (0, 0, 1) to (1, 0, 0), added to the parent's (5, 0,
  // 0). The scale of 3 below then stretches that offset to (3, 0, 0).
  expectNear(child->transform().position(), {6, 0, 0});
  expectNear(child->transform().forward(), {1, 0, 0});
  parent->transform().setLocalScale({3, 3, 3});
  expectNear(child->transform().position(), {8, 0, 0});
}

TEST_F(TransformTest, EveryKindOfWriteIsSeenByTheNextRead) {
  struct Write {
    const char* what;
    void (*apply)(engine::Transform&);
  };
  const Write writes[] = {
      {"local position",
       [](engine::Transform& t) {
         t.setLocalPosition({1, 2, 3});
       }},
      {"world position",
       [](engine::Transform& t) {
         t.setPosition({-4, 1, 9});
       }},
      {"local rotation",
       [](engine::Transform& t) {
         t.setLocalRotation(engine::Transform::fromEuler({10, 20, 30}));
       }},
      {"world rotation",
       [](engine::Transform& t) {
         t.setRotation(engine::Transform::fromEuler({0, 135, 0}));
       }},
      {"euler angles",
       [](engine::Transform& t) {
         t.setLocalEulerAngles({0, -60, 5});
       }},
      {"scale",
       [](engine::Transform& t) {
         t.setLocalScale({2, 0.5f, 2});
       }},
      {"look at",
       [](engine::Transform& t) {
         t.lookAt({30, 0, -30});
       }},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.what);
    // Each kind of write gets a new chain, so nothing left by one write can hide a fault in
    // another.
    auto chain = Chain(*host, 5);
    ExpectExactlyFresh(chain);  // every world value kept
    // The write goes to the middle of five links: the two above must stay as they were, and the
    // two below must follow.
    write.apply(chain[2]->transform());
    ExpectExactlyFresh(chain);
    host->destroyImmediate(*chain.front());
  }
}

TEST_F(TransformTest, AWorldWriteReadsBackAtOnce) {
  auto chain = Chain(*host, 4);
  engine::Transform& leaf = chain.back()->transform();
  (void)leaf.position();
  // The leaf's parents are turned and moved, so the world values given here have to be converted
  // to local ones and still come back the same.
  leaf.setPosition({3, 4, 5});
  expectNear(leaf.position(), {3, 4, 5});
  leaf.setRotation(engine::Transform::fromEuler({0, 200, 0}));
  EXPECT_NEAR(leaf.yaw(), 200.0f, 1e-3f);
}

TEST_F(TransformTest, DeepChainsFollowAChangeAnywhereAlongThem) {
  auto chain = Chain(*host, 64);
  ExpectExactlyFresh(chain);
  const glm::vec3 middleBefore = chain[31]->transform().position();
  // The first link has no parent, so its local shift is a world shift, and every link below moves
  // by the same 100 along x.
  chain[0]->transform().setLocalPosition(chain[0]->transform().localPosition() +
                                         glm::vec3(100, 0, 0));
  ExpectExactlyFresh(chain);
  expectNear(chain[31]->transform().position(), middleBefore + glm::vec3(100, 0, 0));

  // A change half-way down leaves the links above it where they were.
  const glm::vec3 aboveBefore = chain[31]->transform().position();
  chain[32]->transform().setLocalEulerAngles({0, 90, 0});
  // Nothing above the turned link has changed, so an exact comparison is right here.
  EXPECT_EQ(chain[31]->transform().position(), aboveBefore);
  ExpectExactlyFresh(chain);
}

TEST_F(TransformTest, AChildMovedUnderAnotherParentFollowsItsNewParent) {
  auto first = make("First");
  auto second = make("Second");
  first->transform().setPosition({10, 0, 0});
  second->transform().setPosition({0, 0, 20});
  auto child = make("Child", first.tryGet());
  auto grandchild = make("Grandchild", child.tryGet());
  grandchild->transform().setLocalPosition({0, 1, 0});
  expectNear(grandchild->transform().position(), {10, 1, 0});

  // Only the child changes parent, and with false it keeps its local place. The grandchild's world
  // position was read under the first parent, so it must be outdated through the child.
  child->setParent(second.tryGet(), false);
  expectNear(grandchild->transform().position(), {0, 1, 20});
  first->transform().setPosition({-50, 0, 0});  // no longer its parent
  expectNear(grandchild->transform().position(), {0, 1, 20});
  second->transform().setPosition({0, 0, 0});
  expectNear(grandchild->transform().position(), {0, 1, 0});
}
