// A character's effects and sounds: when their hooks run, the landing when
// the character appears, the player's jump, and the waits counting down.
#include <gtest/gtest.h>

#include "KitTest.h"

namespace {

using engine::Ref;

// Both characters carry the effects and the sounds component, and the tests drive them through the
// host's frames, its button input and its time scale. What the components do is read back from the
// shared hooks journal, which counts entries made of an event and the object's name, such as
// "effect Jump Hero". The hero is made with true and the grunt with false as the last argument,
// and only the hero answers the jump button. The two members that hold the hero's components let a
// test set waits or raise events directly.
class MotionEventsTest : public kit_testing::KitTest {
 protected:
  MotionEventsTest() {
    heroEffects = hero.object->addComponent<kit::MotionEffects>();
    heroSounds = hero.object->addComponent<kit::MotionSounds>();
    grunt.object->addComponent<kit::MotionEffects>();
    grunt.object->addComponent<kit::MotionSounds>();
  }

  kit_testing::Character hero = character("Hero", {0.0f, 0.0f, 0.0f}, true);
  kit_testing::Character grunt = character("Grunt", {0.0f, 0.0f, 9.0f}, false);
  Ref<kit::MotionEffects> heroEffects;
  Ref<kit::MotionSounds> heroSounds;
};

TEST_F(MotionEventsTest, EffectsLookUpAtCreationSoundsAtTheFirstFrameAndBothLandOnce) {
  EXPECT_EQ(hooks->count("effectsCreated Hero"), 1);
  EXPECT_EQ(hooks->count("soundsFirstFrame Hero"), 0);
  EXPECT_EQ(hooks->count("effect Landing Hero"), 0);

  // Exactly one landing after 30 frames shows both that it comes and that it does not repeat with
  // each frame.
  host->runFrames(30);
  EXPECT_EQ(hooks->count("soundsFirstFrame Hero"), 1);
  EXPECT_EQ(hooks->count("effect Landing Hero"), 1);
  EXPECT_EQ(hooks->count("sound Landing Hero"), 1);
  EXPECT_EQ(hooks->count("effect Landing Grunt"), 1);

  // Shown again later: no second landing.
  hero.object->setActive(false);
  hero.object->setActive(true);
  host->runFrames(5);
  EXPECT_EQ(hooks->count("effect Landing Hero"), 1);
}

TEST_F(MotionEventsTest, ThePlayersJumpButtonRaisesOneJumpPerPress) {
  host->tick();
  host->input().setButton("Jump", true);
  // A press counts when the button goes down, so 20 held frames give one jump. The release needs a
  // frame of its own before the next press, which then makes the second.
  host->runFrames(20);  // held all along
  host->input().setButton("Jump", false);
  host->tick();
  host->input().setButton("Jump", true);
  host->tick();
  EXPECT_EQ(hooks->count("effect Jump Hero"), 2);
  EXPECT_EQ(hooks->count("sound Jump Hero"), 2);
  EXPECT_EQ(hooks->count("effect Jump Grunt"), 0);  // enemies have no buttons
}

TEST_F(MotionEventsTest, TheWaitsCountDownInGameTimeAndStopAtZero) {
  host->tick();
  host->time().setTimeScale(0.5);
  heroEffects->landingWait = 0.4f;
  heroEffects->hitWait = 0.5f;
  heroSounds->landingWait = 0.4f;
  heroSounds->hitWait = 0.5f;
  // At half speed 0.4 s takes 0.2 off each wait: 0.4 becomes 0.2 and 0.5 becomes 0.3.
  host->runFor(0.4);  // 0.2 s of game time
  EXPECT_NEAR(heroEffects->landingWait, 0.2f, 0.01f);
  EXPECT_NEAR(heroEffects->hitWait, 0.3f, 0.01f);
  EXPECT_NEAR(heroSounds->landingWait, 0.2f, 0.01f);
  EXPECT_NEAR(heroSounds->hitWait, 0.3f, 0.01f);
  // Another 1.0 s of game time is more than the 0.3 left, so a wait without a floor would end
  // below zero.
  host->runFor(2.0);
  EXPECT_FLOAT_EQ(heroEffects->landingWait, 0.0f);
  EXPECT_FLOAT_EQ(heroEffects->hitWait, 0.0f);
  EXPECT_FLOAT_EQ(heroSounds->landingWait, 0.0f);
  EXPECT_FLOAT_EQ(heroSounds->hitWait, 0.0f);
}

TEST_F(MotionEventsTest, TheCharacterIsAliveByItsDriverOrWithoutOne) {
  EXPECT_TRUE(heroEffects->characterAlive());
  hero.driver->isAlive = false;
  EXPECT_FALSE(heroEffects->characterAlive());
  EXPECT_FALSE(heroSounds->characterAlive());

  // The prop has no driver at all, and that counts as alive.
  auto prop = make("Prop");
  EXPECT_TRUE(prop->addComponent<kit::MotionEffects>()->characterAlive());
  EXPECT_TRUE(prop->addComponent<kit::MotionSounds>()->characterAlive());
}

TEST_F(MotionEventsTest, RaisingAnEventHandsItToTheHook) {
  heroEffects->raise(kit::MotionEvent::Death);
  heroSounds->raise(kit::MotionEvent::Footstep);
  EXPECT_EQ(hooks->count("effect Death Hero"), 1);
  EXPECT_EQ(hooks->count("sound Footstep Hero"), 1);
}

}  // namespace
