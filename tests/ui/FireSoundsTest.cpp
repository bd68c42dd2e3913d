/*
 * Drives a sound object through activation and checks that the shot plays and the object hides
 * itself after its delay. The fixture builds the object inactive, so nothing has played until a
 * test calls setActive(true). From there the tests advance the simulated clock frame by frame and
 * compare elapsed time with the 1.5 s delay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/AudioSource.h"
#include "support/EngineTest.h"
#include "ui/FireSounds.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

class FireSoundsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    object = make("ShotSound");
    // Deactivated before the components go on, so the first activation in a test is the first play
    // counted.
    object->setActive(false);
    Ref<engine::AudioSource> source = object->addComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "shot";
    clip->lengthSeconds = 5.0f;
    source->clip = clip;
    sounds = object->addComponent<game::FireSounds>();
    sounds->audioSource = source;
    sounds->disableAfterTime = 1.5f;
  }

  // Game seconds from now until the object hides itself, at most `limit`.
  double secondsUntilHidden(double limit = 10.0) {
    // The limit ends the loop if the object never hides; the result is then about 10, which fails
    // the callers' checks.
    const double start = host->time().time();
    while (object->activeSelf() && host->time().time() - start < limit) host->tick();
    return host->time().time() - start;
  }

  std::size_t plays() const { return host->audio().played().size(); }

  Ref<GameObject> object;
  Ref<game::FireSounds> sounds;
};

TEST_F(FireSoundsTest, PlaysOnEachActivationAndHidesAfterItsTimeOfGameTime) {
  const double frame = host->config().frameSeconds;
  object->setActive(true);
  EXPECT_EQ(plays(), 1u);
  EXPECT_EQ(host->audio().played().back().clipName(), "shot");
  const double first = secondsUntilHidden();
  EXPECT_GE(first, 1.5 - 1e-6);
  // Hiding happens on a tick, so up to two frames of overshoot are allowed.
  EXPECT_LT(first, 1.5 + 2 * frame);

  object->setActive(true);
  EXPECT_EQ(plays(), 2u);
  EXPECT_NEAR(secondsUntilHidden(), first, 1e-6);
}

TEST_F(FireSoundsTest, WaitsInScaledGameTime) {
  host->time().setTimeScale(0.5);
  object->setActive(true);
  const double realStart = host->time().unscaledTime();
  const double game = secondsUntilHidden();
  EXPECT_NEAR(game, 1.5, 0.05);
  // At half speed, 1.5 game seconds take 1.5 / 0.5 = 3.0 unscaled seconds.
  EXPECT_NEAR(host->time().unscaledTime() - realStart, 3.0, 0.1);
}

TEST_F(FireSoundsTest, AnEarlyHideEndsTheRoutineAndTheNextActivationStartsAFreshOne) {
  object->setActive(true);
  host->runFor(1.0);
  object->setActive(false);
  object->setActive(true);
  EXPECT_EQ(plays(), 2u);
  // A full 1.5 s from the new activation, not the 0.5 s left of the old one.
  host->runFor(1.0);
  EXPECT_TRUE(object->activeSelf());
  // 1.0 + 0.6 = 1.6 s since the second activation, just past the delay.
  host->runFor(0.6);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

}  // namespace
}  // namespace ui_testing
