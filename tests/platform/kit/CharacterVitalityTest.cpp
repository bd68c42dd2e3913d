// Health: hits and their effect, death reports and the death event, revive,
// timed invincibility, and hits delivered to whatever character was struck.
#include <gtest/gtest.h>

#include <string>

#include "KitTest.h"

namespace {

using engine::Ref;

// Hits characters with a given damage and checks health, the flags on the three components
// involved and the events counted by the test hooks. A hit enters through takeHit, or through
// deliver when only the struck object is known. Death then shows in the vitality, the driver and
// the combat actor, and takes the actor off the shared list. Timed tests advance the host's clock
// to see takesDamage come back on.
kit::HitRecord hitOf(float damage) {
  kit::HitRecord hit;
  hit.damage = damage;
  return hit;
}

class CharacterVitalityTest : public kit_testing::KitTest {
 protected:
  // Adds the two components behind the effect and sound events counted in the tests. The grunt
  // itself already exists here, because members are initialised before the constructor body runs.
  CharacterVitalityTest() {
    grunt.object->addComponent<kit::MotionEffects>();
    grunt.object->addComponent<kit::MotionSounds>();
  }

  bool listed(const Ref<kit::CombatActor>& actor) {
    const auto& actors = kit::CombatActor::actors();
    return std::find(actors.begin(), actors.end(), actor) != actors.end();
  }

  // What the reward for a revive does to a dead character.
  void revive(kit_testing::Character& c) {
    // Death is recorded in several places, and each has to be undone. With isDead left set, later
    // hits would be ignored; the actor's own revive also puts it back on the list.
    c.vitality->isDead = false;
    c.driver->isAlive = true;
    c.actor->revive();
    c.vitality->health = c.vitality->maxHealth;
  }

  kit_testing::Character grunt = character("Grunt", {0.0f, 0.0f, 0.0f}, false);
};

TEST_F(CharacterVitalityTest, AHitTakesItsDamageAndShowsTheHitEffectAndSound) {
  grunt.vitality->takeHit(hitOf(30.0f));
  EXPECT_FLOAT_EQ(grunt.vitality->health, 70.0f);
  EXPECT_EQ(hooks->count("effect Hit Grunt"), 1);
  EXPECT_EQ(hooks->count("sound Hit Grunt"), 1);
  EXPECT_EQ(hooks->count("died Grunt"), 0);
  EXPECT_TRUE(grunt.driver->isAlive);
}

TEST_F(CharacterVitalityTest, WithoutDamageIntakeAHitDoesNothing) {
  grunt.vitality->takesDamage = false;
  grunt.vitality->takeHit(hitOf(500.0f));
  EXPECT_FLOAT_EQ(grunt.vitality->health, 100.0f);
  EXPECT_EQ(hooks->count("effect Hit Grunt"), 0);
  EXPECT_EQ(hooks->count("died Grunt"), 0);
}

TEST_F(CharacterVitalityTest, EveryLethalHitIsReportedButTheDeathEventComesOnce) {
  // With isDead left unset the second hit is still processed, so it is reported again, yet the
  // effect, the sound and the loss of the actor's place must not be repeated.
  hooks->plainDeath = false;               // the game's hook leaves the dead flag alone here
  grunt.vitality->takeHit(hitOf(100.0f));  // exactly to 0 is death
  grunt.vitality->takeHit(hitOf(10.0f));
  EXPECT_EQ(hooks->count("died Grunt"), 2);
  EXPECT_EQ(hooks->count("effect Death Grunt"), 1);
  EXPECT_EQ(hooks->count("sound Death Grunt"), 1);
  EXPECT_FALSE(grunt.driver->isAlive);
  EXPECT_FALSE(grunt.actor->isAlive);
  EXPECT_FALSE(listed(grunt.actor));
}

TEST_F(CharacterVitalityTest, OnceTheDeadFlagIsSetFurtherHitsAreIgnored) {
  grunt.vitality->takeHit(hitOf(150.0f));
  EXPECT_TRUE(grunt.vitality->isDead);
  grunt.vitality->takeHit(hitOf(150.0f));
  EXPECT_EQ(hooks->count("died Grunt"), 1);
  // Health is not held at zero: 100 - 150 = -50. A second hit that counted would have made it
  // -200.
  EXPECT_FLOAT_EQ(grunt.vitality->health, -50.0f);
}

TEST_F(CharacterVitalityTest, ARevivedCharacterDiesAgainWithItsOwnDeathEvent) {
  grunt.vitality->takeHit(hitOf(150.0f));
  revive(grunt);
  EXPECT_TRUE(listed(grunt.actor));

  grunt.vitality->takeHit(hitOf(40.0f));
  // Still 1 in total, so the lethal hit before the revive raised no Hit effect. Health is now 60,
  // and the next 80 are lethal.
  EXPECT_EQ(hooks->count("effect Hit Grunt"), 1);
  grunt.vitality->takeHit(hitOf(80.0f));
  EXPECT_EQ(hooks->count("died Grunt"), 2);
  EXPECT_EQ(hooks->count("effect Death Grunt"), 2);
  EXPECT_FALSE(listed(grunt.actor));
}

// The three seconds follow the scaled clock, so at a time scale of 0.5 they last 6 real seconds.
// Each case looks 0.1 s before and 0.1 s after the end.
TEST_F(CharacterVitalityTest, InvincibilityEndsAfterItsSecondsOfGameTime) {
  struct Case {
    double timeScale;
    double realSecondsBefore;
    double realSecondsAfter;
  };
  for (const Case& c : {Case{1.0, 2.9, 3.1}, Case{0.5, 5.9, 6.1}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    host->time().setTimeScale(c.timeScale);
    // The test turns damage off itself; what it checks is that the end of the timer turns it on
    // again.
    grunt.vitality->takesDamage = false;
    grunt.vitality->makeInvincible(3.0f);
    host->runFor(c.realSecondsBefore);
    EXPECT_FALSE(grunt.vitality->takesDamage);
    host->runFor(c.realSecondsAfter - c.realSecondsBefore);
    EXPECT_TRUE(grunt.vitality->takesDamage);
  }
}

// The first period would end at 1.0 s and the second, started at 0.5 s, ends at 3.5 s. The checks
// fall at 2.0 s and 3.6 s, so a leftover first timer would be caught by the earlier one.
TEST_F(CharacterVitalityTest, ANewInvincibilityReplacesTheRunningOne) {
  grunt.vitality->takesDamage = false;
  grunt.vitality->makeInvincible(1.0f);
  host->runFor(0.5);
  grunt.vitality->makeInvincible(3.0f);
  host->runFor(1.5);  // the first one would have ended by now
  EXPECT_FALSE(grunt.vitality->takesDamage);
  host->runFor(1.6);
  EXPECT_TRUE(grunt.vitality->takesDamage);
}

// The search climbs from the struck object through its parents, here from hand to arm to grunt.
// When no character is found, as with the crate, the hit is dropped without an error being logged.
TEST_F(CharacterVitalityTest, AHitIsDeliveredToTheCharacterTheStruckPartBelongsTo) {
  auto arm = make("Arm", grunt.object.tryGet());
  auto hand = make("Hand", arm.tryGet());
  kit::CharacterVitality::deliver(*hand, hitOf(25.0f));
  EXPECT_FLOAT_EQ(grunt.vitality->health, 75.0f);

  auto crate = make("Crate");
  kit::CharacterVitality::deliver(*crate, hitOf(25.0f));
  EXPECT_FLOAT_EQ(grunt.vitality->health, 75.0f);
  EXPECT_TRUE(errors().empty());
}

TEST_F(CharacterVitalityTest, ThePlayerFlagIsTheDriversAndTheFirstFrameHookRuns) {
  auto hero = character("Hero", {0.0f, 0.0f, 5.0f}, true);
  EXPECT_TRUE(hero.vitality->isPlayer());
  EXPECT_FALSE(grunt.vitality->isPlayer());
  // Without a driver to ask, the answer is that this is no player.
  auto lonely = make("Lonely")->addComponent<kit::CharacterVitality>();
  EXPECT_FALSE(lonely->isPlayer());

  EXPECT_EQ(hooks->count("vitalityFirstFrame Hero"), 0);
  host->tick();
  EXPECT_EQ(hooks->count("vitalityFirstFrame Hero"), 1);
  EXPECT_EQ(hooks->count("vitalityFirstFrame Grunt"), 1);
}

}  // namespace
