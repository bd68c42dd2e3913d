// A character's procedural motion from what the kit shows: a walk from its
// speed, a kick per shot, a flash per hit, a fall at death and standing up
// at a revive; nothing moves while no game time passes.
#include "client/CharacterMotion.h"

#include <gtest/gtest.h>

namespace client {
namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST(CharacterMotionTest, WalkingBobsAndLeansByItsSpeedAndStandingStops) {
  CharacterMotion::Seen seen;
  CharacterMotion motion(seen);
  float highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    seen.position.z += 4.0f * kStep;  // a full walk
    motion.update(seen, kStep);
    highest = std::max(highest, motion.bob());
  }
  EXPECT_GT(motion.walk(), 0.95f);
  EXPECT_GT(motion.lean(), 0.1f);
  EXPECT_GT(highest, 0.05f);
  for (int i = 0; i < 60; ++i) motion.update(seen, kStep);
  EXPECT_LT(motion.walk(), 0.01f);
  EXPECT_LT(motion.bob(), 0.01f);
}

TEST(CharacterMotionTest, EachChangeTheKitShowsStartsItsOwnMotionWhichThenEases) {
  struct Case {
    const char* what;
    void (*change)(CharacterMotion::Seen&);
    float (CharacterMotion::*motion)() const;
    float seconds;  // how long it lasts at most
  };
  const Case cases[] = {
      {"a shot kicks the gun", [](CharacterMotion::Seen& s) { ++s.shots; },
       &CharacterMotion::recoil, CharacterMotion::kRecoilSeconds},
      {"a hit flashes", [](CharacterMotion::Seen& s) { s.health -= 10.0f; },
       &CharacterMotion::flash, CharacterMotion::kFlashSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharacterMotion::Seen seen;
    seen.health = 100.0f;
    CharacterMotion motion(seen);
    motion.update(seen, kStep);
    EXPECT_EQ((motion.*c.motion)(), 0.0f);
    c.change(seen);
    motion.update(seen, kStep);
    EXPECT_GT((motion.*c.motion)(), 0.8f);
    for (float t = 0.0f; t < c.seconds; t += kStep) motion.update(seen, kStep);
    EXPECT_EQ((motion.*c.motion)(), 0.0f);
  }
  // Drawing another gun that has fired more is no shot.
  CharacterMotion::Seen armed;
  armed.gun = engine::ObjectId::next();
  CharacterMotion switching(armed);
  armed.gun = engine::ObjectId::next();
  armed.shots = 40;
  switching.update(armed, kStep);
  EXPECT_EQ(switching.recoil(), 0.0f);
  ++armed.shots;
  switching.update(armed, kStep);
  EXPECT_GT(switching.recoil(), 0.8f);
  // Healing is no hit.
  CharacterMotion::Seen seen;
  seen.health = 50.0f;
  CharacterMotion healed(seen);
  seen.health = 80.0f;
  healed.update(seen, kStep);
  EXPECT_EQ(healed.flash(), 0.0f);
}

TEST(CharacterMotionTest, DeathFallsOverAndARevivesStandsItUp) {
  CharacterMotion::Seen seen;
  CharacterMotion motion(seen);
  seen.alive = false;
  motion.update(seen, kStep);
  EXPECT_GT(motion.fall(), 0.0f);
  EXPECT_LT(motion.fall(), 0.2f);
  for (int i = 0; i < 60; ++i) motion.update(seen, kStep);
  EXPECT_EQ(motion.fall(), 1.0f);
  // Nothing moves while no game time passes.
  seen.alive = true;
  motion.update(seen, 0.0f);
  EXPECT_EQ(motion.fall(), 1.0f);
  for (int i = 0; i < 60; ++i) motion.update(seen, kStep);
  EXPECT_EQ(motion.fall(), 0.0f);
  // Seen dead at first sight: already lying.
  CharacterMotion::Seen dead;
  dead.alive = false;
  EXPECT_EQ(CharacterMotion(dead).fall(), 1.0f);
}

}  // namespace
}  // namespace client
