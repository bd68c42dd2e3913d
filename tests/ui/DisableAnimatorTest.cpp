/*
 * Checks a component that switches an Animator off once a clip's length has passed in game time.
 * SetUp builds a banner with a 2-second clip and runs one frame; the tests then start the wait
 * with DisableAnimatorMethod() and let frames pass.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Animator.h"
#include "support/EngineTest.h"
#include "ui/DisableAnimator.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

class DisableAnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    object = make("Banner");
    animator = object->addComponent<engine::Animator>();
    disabler = object->addComponent<game::DisableAnimator>();
    disabler->animatorToDisable = animator;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "SlideIn";
    clip->lengthSeconds = 2.0f;
    disabler->animationDuration = clip;
    host->tick();
  }

  // Game seconds from now until the animator is off, at most `limit`.
  double secondsUntilDisabled(double limit = 10.0) {
    // The limit ends the loop if the animator stays on, so callers must still check enabled().
    const double start = host->time().time();
    while (animator->enabled() && host->time().time() - start < limit) host->tick();
    return host->time().time() - start;
  }

  Ref<GameObject> object;
  Ref<engine::Animator> animator;
  Ref<game::DisableAnimator> disabler;
};

TEST_F(DisableAnimatorTest, TurnsTheAnimatorOffOnceTheClipHasPlayedInGameTime) {
  const double frame = host->config().frameSeconds;
  // At half speed the 2 game seconds take about 4 unscaled ones, which tells the two clocks apart.
  host->time().setTimeScale(0.5);
  const double realStart = host->time().unscaledTime();
  disabler->DisableAnimatorMethod();
  EXPECT_TRUE(animator->enabled());
  const double waited = secondsUntilDisabled();
  EXPECT_GE(waited, 2.0 - 1e-6);
  // Leaves two frames of slack, as time moves in whole frames.
  EXPECT_LT(waited, 2.0 + 2 * frame);
  EXPECT_NEAR(host->time().unscaledTime() - realStart, 4.0, 0.1);
  EXPECT_FALSE(animator->enabled());
  EXPECT_TRUE(object->activeSelf());
}

TEST_F(DisableAnimatorTest, HidingTheObjectEndsTheWait) {
  disabler->DisableAnimatorMethod();
  host->runFor(1.0);
  object->setActive(false);
  // 1 + 2 seconds exceed the 2-second clip, so a wait that outlived the hiding would have ended by
  // now.
  host->runFor(2.0);
  object->setActive(true);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(DisableAnimatorTest, WithoutAClipTheErrorIsLoggedAndTheAnimatorKeepsRunning) {
  disabler->animationDuration = nullptr;
  // Run inside the host's guard, so the error ends up in the log instead of failing the test.
  host->guarded([this] { disabler->DisableAnimatorMethod(); });
  host->runFor(3.0);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
}  // namespace ui_testing
