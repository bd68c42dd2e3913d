// The animator's record of triggers and states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "support/EngineTest.h"

namespace {

using engine::Animator;
using engine::Ref;

// Checks that an animator keeps two separate things about triggers: a permanent, ordered record of
// what was set, and a pending mark for each name that can be cleared. The fixture adds a fresh
// animator to an object named "Hero" for each test. It also covers the current state, which is
// empty until play is first called.
class AnimatorTest : public testing_support::EngineTest {
 protected:
  Ref<Animator> animator = host->createObject("Hero")->addComponent<Animator>();
};

TEST_F(AnimatorTest, KeepsEveryTriggerInOrderAndTheLatest) {
  EXPECT_EQ(animator->lastTrigger(), "");
  animator->setTrigger("Shoot");
  animator->setTrigger("Reload");
  animator->setTrigger("Shoot");

  EXPECT_EQ(animator->triggers(), (std::vector<std::string>{"Shoot", "Reload", "Shoot"}));
  EXPECT_EQ(animator->lastTrigger(), "Shoot");
}

TEST_F(AnimatorTest, ResetClearsOnlyThatPendingTrigger) {
  animator->setTrigger("Shoot");
  animator->setTrigger("Shoot");
  animator->setTrigger("Jump");
  // Shoot was set twice, yet one reset clears it: pending is a yes or no for each name, not a
  // count.
  animator->resetTrigger("Shoot");

  EXPECT_FALSE(animator->isTriggerPending("Shoot"));
  EXPECT_TRUE(animator->isTriggerPending("Jump"));
  EXPECT_EQ(animator->triggers().size(), 3u);  // the record stays
  animator->setTrigger("Shoot");
  EXPECT_TRUE(animator->isTriggerPending("Shoot"));
}

TEST_F(AnimatorTest, DisabledAnimatorStillRecordsTriggers) {
  animator->setEnabled(false);
  animator->setTrigger("Die");

  EXPECT_EQ(animator->lastTrigger(), "Die");
  EXPECT_TRUE(animator->isTriggerPending("Die"));
}

TEST_F(AnimatorTest, PlaySwitchesTheCurrentState) {
  EXPECT_EQ(animator->currentState(), "");
  animator->play("Idle");
  animator->play("Run");
  EXPECT_EQ(animator->currentState(), "Run");
}

}  // namespace
