// Fired projectiles: they fly to their distance, stop exactly there, deliver
// one hit to their target (none without one) and go back to their pool by
// deactivating; every activation starts a new flight.
#include <gtest/gtest.h>

#include "KitTest.h"

namespace {

using engine::Ref;

class ProjectileMoverTest : public kit_testing::KitTest {
 protected:
  ProjectileMoverTest() {
    bullet = make("Bullet");
    bullet->setActive(false);
    mover = bullet->addComponent<kit::ProjectileMover>();
  }

  // Sets up a flight as a gun does and activates the copy.
  void fire(float distance, glm::vec3 direction, Ref<engine::GameObject> target) {
    bullet->transform().setPosition({0.0f, 1.0f, 0.0f});
    mover->speed = 60.0f;  // one unit a frame
    mover->distance = distance;
    mover->direction = direction;
    mover->target = target;
    mover->hit.damage = 30.0f;
    mover->hit.struck = target;
    bullet->setActive(true);
  }

  kit_testing::Character dummy = character("Dummy", {0.0f, 0.0f, 12.0f}, false);
  Ref<engine::GameObject> bullet;
  Ref<kit::ProjectileMover> mover;
};

TEST_F(ProjectileMoverTest, FliesToItsDistanceStopsThereAndDeliversExactlyOneHit) {
  fire(10.5f, {0.0f, 0.0f, 1.0f}, dummy.object);
  host->runFrames(10);
  EXPECT_TRUE(bullet->activeSelf());
  EXPECT_FLOAT_EQ(dummy.vitality->health, 100.0f);  // not there yet

  host->tick();  // the last half unit
  EXPECT_FLOAT_EQ(bullet->transform().position().z, 10.5f);
  EXPECT_FLOAT_EQ(mover->travelled, 10.5f);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_FLOAT_EQ(dummy.vitality->health, 70.0f);

  host->runFrames(30);
  EXPECT_FLOAT_EQ(dummy.vitality->health, 70.0f);
  EXPECT_EQ(hooks->count("arrived Bullet"), 1);
}

TEST_F(ProjectileMoverTest, ArrivesOnceEvenWhenTheArrivalLeavesItActive) {
  hooks->plainArrival = false;
  fire(3.0f, {0.0f, 0.0f, 1.0f}, dummy.object);
  host->runFrames(20);
  EXPECT_EQ(hooks->count("arrived Bullet"), 1);
  EXPECT_FLOAT_EQ(dummy.vitality->health, 70.0f);
  EXPECT_FLOAT_EQ(bullet->transform().position().z, 3.0f);
}

TEST_F(ProjectileMoverTest, EveryActivationStartsAFreshFlightAndOneWithoutTargetHitsNobody) {
  fire(4.0f, {0.0f, 0.0f, 1.0f}, dummy.object);
  host->runFrames(10);
  ASSERT_FALSE(bullet->activeSelf());
  ASSERT_FLOAT_EQ(dummy.vitality->health, 70.0f);

  // The same copy again, at nothing this time.
  fire(6.0f, {1.0f, 0.0f, 0.0f}, Ref<engine::GameObject>());
  EXPECT_FLOAT_EQ(mover->travelled, 0.0f);
  EXPECT_EQ(hooks->count("activated Bullet"), 2);
  host->runFrames(10);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_FLOAT_EQ(bullet->transform().position().x, 6.0f);
  EXPECT_FLOAT_EQ(dummy.vitality->health, 70.0f);
  EXPECT_EQ(hooks->count("arrived Bullet"), 2);
}

TEST_F(ProjectileMoverTest, WithoutADirectionItArrivesAtOnceWhereItIs) {
  fire(8.0f, {0.0f, 0.0f, 0.0f}, dummy.object);
  host->tick();
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_FLOAT_EQ(bullet->transform().position().z, 0.0f);
  EXPECT_FLOAT_EQ(dummy.vitality->health, 70.0f);
}

TEST_F(ProjectileMoverTest, ATargetDestroyedInFlightIsNotHit) {
  fire(5.0f, {0.0f, 0.0f, 1.0f}, dummy.object);
  host->runFrames(2);
  host->destroyImmediate(*dummy.object);
  host->runFrames(10);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(hooks->count("arrived Bullet"), 1);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
