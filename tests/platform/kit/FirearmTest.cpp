// Guns: firing at the fire rate while the trigger is held, the kit's plain
// ammunition and reload rules, the automatic reload of an empty clip, the aim
// ray and its immediate hit, recoil, and the shot's muzzle effect and shell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "KitTest.h"

namespace {

using engine::Ref;

// Each test starts with the hero at the origin, a loaded pistol in hand and a dummy ten units
// ahead along z, where the hero aims by default. The members below are built in declaration order
// before the constructor body runs, so the gun goes to a hero that already exists. Tests move time
// on through the host, then read the gun's own counters and the recording hooks, which note a shot
// or reload and still apply the plain rules.
class FirearmTest : public kit_testing::KitTest {
 protected:
  FirearmTest() {
    gun = giveGun(hero, "Pistol");
    // A clip this large outlasts the long bursts below, so no reload disturbs their shot counts.
    // Tests about ammunition set their own numbers.
    gun->clip = 100;
    gun->clipSize = 100;
    gun->ammoCount = 1000;
    // Weapon numbers start at one, so this picks the first slot. It also runs the host until the
    // switch is over, which lets a test fire on its first frame.
    draw(hero, 1);
  }

  // Holds the trigger for `frames` frames and gives the shots fired meanwhile.
  long long shotsOver(int frames) {
    // The counter keeps running across bursts, so only the difference tells what this one fired.
    const long long before = gun->shotsFired();
    hero.driver->setTriggerHeld(true);
    host->runFrames(frames);
    hero.driver->setTriggerHeld(false);
    return gun->shotsFired() - before;
  }

  // Installed before any collider is made, so the world knows them all.
  kit::PhysicsWorld& physics = kit::PhysicsWorld::install(*host);
  kit_testing::Character hero = character("Hero", {0.0f, 0.0f, 0.0f}, true);
  kit_testing::Character dummy = character("Dummy", {0.0f, 0.0f, 10.0f}, false);
  Ref<kit::Firearm> gun;
};

TEST_F(FirearmTest, AHeldTriggerFiresAtTheFireRateAndNeverAtRateZero) {
  struct Case {
    float fireRate;
    long long shotsInTwoSeconds;
  };
  // The first shot leaves at once, then one every 1 / rate seconds.
  for (const Case& c : {Case{4.0f, 8}, Case{10.0f, 20}, Case{0.0f, 0}, Case{-2.0f, 0}}) {
    SCOPED_TRACE("fire rate " + std::to_string(c.fireRate));
    gun->fireRate = c.fireRate;
    host->runFor(1.0);  // any cooldown from the case before runs out
    // At sixty frames a second this is two seconds. A rate of 4 fires at 0, 0.25 and so on up to
    // 1.75, which makes 8 shots and not 9.
    EXPECT_EQ(shotsOver(120), c.shotsInTwoSeconds);
  }
  // The hook must have seen the same shots as the gun's counter: 8 + 20 + 0 + 0.
  EXPECT_EQ(hooks->count("shoot Pistol"), 28);
}

TEST_F(FirearmTest, SettingTheFireRateToZeroStopsAGunThatIsFiring) {
  gun->fireRate = 10.0f;
  hero.driver->setTriggerHeld(true);
  host->runFor(0.5);
  const long long fired = gun->shotsFired();
  EXPECT_GT(fired, 0);
  // The trigger stays held, so only the new rate can stop the gun. The two seconds that follow far
  // outlast the tenth of a second between shots at the old rate.
  gun->fireRate = 0.0f;
  host->runFor(2.0);
  EXPECT_EQ(gun->shotsFired(), fired);
}

TEST_F(FirearmTest, OnlyTheGunInTheHandOfALivingEnabledCharacterFires) {
  auto rifle = giveGun(hero, "Rifle");
  host->tick();
  hero.driver->setTriggerHeld(true);
  host->runFor(0.5);
  EXPECT_GT(gun->shotsFired(), 0);
  EXPECT_EQ(rifle->shotsFired(), 0);  // in the list, not in hand

  struct Case {
    const char* what;
    void (*apply)(kit::CharacterDriver&);
    void (*undo)(kit::CharacterDriver&);
  };
  const Case cases[] = {
      {"dead", [](kit::CharacterDriver& d) { d.isAlive = false; },
       [](kit::CharacterDriver& d) { d.isAlive = true; }},
      {"driver disabled", [](kit::CharacterDriver& d) { d.setEnabled(false); },
       [](kit::CharacterDriver& d) { d.setEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply(*hero.driver);
    // Read after the change and before time moves on, so a single further shot would show.
    const long long fired = gun->shotsFired();
    hero.driver->setTriggerHeld(true);
    host->runFor(0.5);
    EXPECT_EQ(gun->shotsFired(), fired);
    // Undone so that the next case tests its own condition alone.
    c.undo(*hero.driver);
  }
}

TEST_F(FirearmTest, APlainShotTakesFromClipAndAmmunitionAndHitsTheStruckCharacterAtOnce) {
  gun->clip = 12;
  gun->ammoCount = 30;
  gun->damage = 25.0f;
  // One frame is enough, because a gun with no cool-down running fires on the first frame of a
  // held trigger.
  EXPECT_EQ(shotsOver(1), 1);

  EXPECT_EQ(gun->clip, 11);
  // Both counts drop by one, since the ammunition count includes the rounds in the clip.
  EXPECT_EQ(gun->ammoCount, 29);
  EXPECT_TRUE(gun->mayReload);
  EXPECT_FLOAT_EQ(dummy.vitality->health, 75.0f);
  EXPECT_FLOAT_EQ(hero.vitality->health, 100.0f);  // its own body is not in the way

  ASSERT_EQ(hooks->aims.size(), 1u);
  const kit::ShotAim& aim = hooks->aims[0];
  // This gun has no muzzle child, so the ray starts at the gun itself, which giveGun hangs 1.2
  // above the character's origin.
  EXPECT_NEAR(aim.origin.y, 1.2f, 1e-4f);
  EXPECT_NEAR(aim.direction.z, 1.0f, 1e-4f);
  ASSERT_TRUE(aim.hit.has_value());
  EXPECT_EQ(&aim.hit->collider->gameObject(), dummy.object.tryGet());
}

TEST_F(FirearmTest, AShotGoesThroughAFallenBodyButNotThroughALivingOne) {
  // A second character stands halfway between the hero and the dummy.
  kit_testing::Character between = character("Between", {0.0f, 0.0f, 5.0f}, false);
  gun->damage = 10.0f;
  for (const bool fallen : {true, false}) {
    SCOPED_TRACE(fallen ? "fallen" : "alive");
    // Only the driver's flag changes and the collider stays where it is, so the ray has to pass
    // over a body that is still there.
    between.driver->isAlive = !fallen;
    // Health carries over from one pass to the next, so each pass compares with its own starting
    // values. The first takes the dummy from 100 to 90, the second does the same to the character
    // between.
    const float dummyBefore = dummy.vitality->health;
    const float betweenBefore = between.vitality->health;
    EXPECT_EQ(shotsOver(1), 1);
    ASSERT_FALSE(hooks->aims.empty());
    ASSERT_TRUE(hooks->aims.back().hit.has_value());
    const engine::GameObject& struck = hooks->aims.back().hit->collider->gameObject();
    EXPECT_EQ(&struck, fallen ? dummy.object.tryGet() : between.object.tryGet());
    EXPECT_FLOAT_EQ(dummy.vitality->health, dummyBefore - (fallen ? 10.0f : 0.0f));
    EXPECT_FLOAT_EQ(between.vitality->health, betweenBefore - (fallen ? 0.0f : 10.0f));
    host->runFrames(30);  // past the gun's cool-down
  }
}

TEST_F(FirearmTest, AShotAtNothingHurtsNobody) {
  hero.driver->setAimDirection({-1.0f, 0.0f, 0.0f});
  EXPECT_EQ(shotsOver(1), 1);
  ASSERT_EQ(hooks->aims.size(), 1u);
  // A miss is still a shot: the hook receives its aim, with the hit left empty.
  EXPECT_FALSE(hooks->aims[0].hit.has_value());
  EXPECT_FLOAT_EQ(dummy.vitality->health, 100.0f);
}

TEST_F(FirearmTest, AShotIsAimedFromTheMuzzleWhenTheGunHasOne) {
  // Being a child with this name is all that links it to the gun. Its offset adds to the gun's
  // height, 1.2 + 0.1 = 1.3, and puts the origin 0.6 forward.
  auto muzzle = make("Muzzle", &gun->gameObject());
  muzzle->transform().setLocalPosition({0.0f, 0.1f, 0.6f});
  EXPECT_EQ(shotsOver(1), 1);
  ASSERT_EQ(hooks->aims.size(), 1u);
  EXPECT_NEAR(hooks->aims[0].origin.y, 1.3f, 1e-4f);
  EXPECT_NEAR(hooks->aims[0].origin.z, 0.6f, 1e-4f);
}

TEST_F(FirearmTest, WhenTheGameSaysNoThereIsNoShotNoRecoilAndNoEffect) {
  // With the effects component in place, a shot would ask for a muzzle effect, so the zero count
  // below means something.
  gun->gameObject().addComponent<kit::FirearmEffects>();
  hooks->allowShots = false;
  EXPECT_EQ(shotsOver(30), 0);
  EXPECT_EQ(hooks->count("shoot Pistol"), 0);
  EXPECT_EQ(hooks->count("muzzle asked Pistol"), 0);
  EXPECT_EQ(gun->clip, 100);
}

TEST_F(FirearmTest, ThePlainReloadFillsTheClipFromTheAmmunitionOnlyAfterAShot) {
  struct Case {
    const char* what;
    int clip, clipSize, ammo;
    bool mayReload;
    int clipAfter;
    bool mayReloadAfter;
  };
  const Case cases[] = {
      {"after a shot", 11, 12, 29, true, 12, false},
      {"short of a full clip", 0, 12, 7, true, 7, false},
      {"no ammunition left", 0, 12, 0, true, 0, true},
      {"no shot since the last reload", 3, 12, 20, false, 3, false},
  };
  // A plain hooks object is called directly, which tests the rule without the reload timer or the
  // recording. The clip becomes the smaller of clip size and ammunition, so 7 rounds fill a clip
  // of 12 only to 7. With no ammunition the flag stays set.
  kit::CombatHooks plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gun->clip = c.clip;
    gun->clipSize = c.clipSize;
    gun->ammoCount = c.ammo;
    gun->mayReload = c.mayReload;
    plain.reload(*gun);
    EXPECT_EQ(gun->clip, c.clipAfter);
    EXPECT_EQ(gun->mayReload, c.mayReloadAfter);
    EXPECT_EQ(gun->ammoCount, c.ammo);  // the count holds the clip: a reload takes nothing
  }
}

TEST_F(FirearmTest, AReloadRequestCompletesAfterTheReloadTimeAndASecondOneWaitsForIt) {
  gun->clip = 4;
  gun->clipSize = 12;
  gun->ammoCount = 30;
  gun->mayReload = true;
  gun->reloadSeconds = 1.0f;
  gun->requestReload();
  host->runFor(0.5);
  gun->requestReload();  // one runs already: no new timer
  EXPECT_TRUE(gun->reloading());
  EXPECT_EQ(gun->clip, 4);
  // This reaches 1.05 seconds after the first request. Had the second request restarted the timer,
  // the reload would run until 1.5 and still be going here.
  host->runFor(0.55);
  EXPECT_FALSE(gun->reloading());
  EXPECT_EQ(gun->clip, 12);
  EXPECT_EQ(hooks->count("reload Pistol"), 1);
}

TEST_F(FirearmTest, AnEmptyClipReloadsByItselfWhileTheTriggerIsHeld) {
  gun->clip = 1;
  gun->clipSize = 6;
  gun->ammoCount = 20;
  gun->fireRate = 10.0f;
  gun->reloadSeconds = 0.5f;
  hero.driver->setTriggerHeld(true);
  host->runFor(0.3);
  EXPECT_EQ(gun->shotsFired(), 1);
  EXPECT_TRUE(gun->reloading());

  host->runFor(0.5);  // the reload is done and firing goes on
  EXPECT_EQ(hooks->count("reload Pistol"), 1);
  const long long fired = gun->shotsFired();
  EXPECT_GT(fired, 1);
  // The first shot came from the old clip, so only the later ones count against the new 6. With 4
  // shots fired, 3 rounds are left in the clip and 16 in all. The time left after the reload is
  // too short to empty the clip again.
  EXPECT_EQ(gun->clip, 6 - (fired - 1));
  EXPECT_EQ(gun->ammoCount, 20 - fired);
}

TEST_F(FirearmTest, AGunWithNothingLeftDoesNotAskForAReload) {
  gun->clip = 0;
  gun->ammoCount = 0;
  // Set so that the missing ammunition, and not this flag, is what holds the reload back.
  gun->mayReload = true;
  hero.driver->setTriggerHeld(true);
  host->runFor(1.0);
  EXPECT_FALSE(gun->reloading());
  EXPECT_EQ(hooks->count("reload Pistol"), 0);
  EXPECT_EQ(gun->shotsFired(), 0);
}

TEST_F(FirearmTest, SpreadAndRecoilTurnTheAimWithinTheirBounds) {
  gun->fireRate = 20.0f;
  gun->spreadDegrees = 2.0f;
  gun->recoilDegrees = 3.0f;
  EXPECT_EQ(shotsOver(60), 20);
  ASSERT_EQ(hooks->aims.size(), 20u);

  float widest = 0.0f;
  for (std::size_t shot = 0; shot < hooks->aims.size(); ++shot) {
    const glm::vec3 direction = hooks->aims[shot].direction;
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
    // Spread and recoil turn the aim sideways only, so the angle from +z in the x-z plane is the
    // whole deviation.
    EXPECT_FLOAT_EQ(direction.y, 0.0f);
    const float off = std::abs(glm::degrees(std::atan2(direction.x, direction.z)));
    // The spread, plus at most the recoil the earlier shots added.
    EXPECT_LE(off, 2.0f + 3.0f * static_cast<float>(shot) + 1e-3f) << "shot " << shot;
    widest = std::max(widest, off);
  }
  // Recoil piles up while the gun keeps firing faster than it recovers.
  EXPECT_GT(widest, 3.0f);

  // Given time, it recovers: a lone shot again stays within the spread.
  host->runFor(3.0);
  // Cleared so that index 0 below is the lone shot.
  hooks->aims.clear();
  EXPECT_EQ(shotsOver(1), 1);
  EXPECT_LE(
      std::abs(glm::degrees(std::atan2(hooks->aims[0].direction.x, hooks->aims[0].direction.z))),
      2.0f + 0.01f);
}

TEST_F(FirearmTest, EachShotStartsTheMuzzleEffectAndTheShellAfterTheirDelays) {
  auto effects = gun->gameObject().addComponent<kit::FirearmEffects>();
  effects->muzzleDelay = 0.0f;
  effects->shellDelay = 0.25f;
  host->tick();
  EXPECT_EQ(hooks->count("gunEffectsFirstFrame Pistol"), 1);

  EXPECT_EQ(shotsOver(1), 1);
  EXPECT_EQ(hooks->count("muzzle asked Pistol"), 1);
  // Both effects are asked for in the frame of the shot. The delay is handed to the hook, and the
  // routine it returns does the waiting.
  EXPECT_EQ(hooks->count("shell asked Pistol"), 1);
  ASSERT_EQ(hooks->effectPositions.size(), 2u);
  EXPECT_NEAR(hooks->effectPositions[0].y, 1.2f, 1e-4f);  // at the shot's origin
  host->tick();
  EXPECT_EQ(hooks->count("muzzle shown Pistol"), 1);
  EXPECT_EQ(hooks->count("shell shown Pistol"), 0);
  host->runFor(0.3);
  EXPECT_EQ(hooks->count("shell shown Pistol"), 1);
}

TEST_F(FirearmTest, AnEmptyEffectRoutineIsNotStarted) {
  gun->gameObject().addComponent<kit::FirearmEffects>();
  hooks->showEffects = false;
  EXPECT_EQ(shotsOver(1), 1);
  EXPECT_EQ(hooks->count("muzzle asked Pistol"), 1);
  // The hook is still asked, but the routine it returns is empty, and the host must neither run it
  // nor report an error.
  EXPECT_EQ(host->runningRoutineCount(), 0u);
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

TEST_F(FirearmTest, FirstFrameAndLateFrameHooksRunWhileTheGunIsActive) {
  EXPECT_EQ(hooks->count("firearmFirstFrame Pistol"), 1);
  // Drawing the gun in the constructor already ran frames, so the test counts from here.
  const int before = hooks->count("lateFrame Pistol");
  host->runFrames(5);
  EXPECT_EQ(hooks->count("lateFrame Pistol"), before + 5);
  gun->gameObject().setActive(false);
  host->runFrames(5);
  EXPECT_EQ(hooks->count("lateFrame Pistol"), before + 5);
}

}  // namespace
