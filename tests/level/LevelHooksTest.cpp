/*
 * Runs the level's combat hooks against small scenes built for each test: shooting, reloading,
 * deaths, pop-ups, and pooled effects and sounds. The fixture builds a scene, draws the pistol and
 * returns the pooled copies to idle, so tests can count active copies from zero. Tests then call a
 * hook directly or raise an event. They advance the host by frames and read the result from guns,
 * health, pools, interface and log. Much of the work takes game time (weapon switches, projectile
 * flight, the complete panel), so many checks hold only after the right number of frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "core/Locator.h"
#include "level/BulletType.h"
#include "level/GameManager.h"
#include "level/LevelFixture.h"
#include "level/LevelHooks.h"
#include "level/WeaponPickup.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/MissingReferenceError.h"
#include "platform/engine/StoredData.h"
#include "platform/kit/FirearmEffects.h"
#include "platform/kit/MotionEffects.h"
#include "platform/kit/MotionSounds.h"
#include "platform/kit/ShotAim.h"
#include "platform/kit/TouchInputDriver.h"
#include "weapons/WeaponPickupType.h"

namespace level_testing {
namespace {

// One unit above the player's origin. aimAt also targets a point one unit above an enemy's
// position, so shots at the enemies run level along +z.
constexpr glm::vec3 kMuzzle{0.0f, 1.0f, 0.0f};

class LevelHooksTest : public LevelFixture {
 protected:
  // What a test's level leaves out or adds.
  struct Parts {
    // When false, the fixture's pool reference stays empty, and landShots and activeCopies must
    // not be used because they dereference it.
    bool pools;
    bool level;
    // Runs last while the scene is being built, so it can change what loadLevel has already made,
    // such as the pool manager's settings. May be null.
    std::function<void()> more;
  };
  static constexpr bool kWith = true;
  static constexpr bool kWithout = false;

  // A level with the interface, the pools (two copies each), the radar, the
  // level controller, the player at the origin with a pistol in hand
  // (clip 12 of 12, ammunition 30, damage 20) and two enemies far out of the
  // AI's sight. Runs until the pistol is drawn.
  void loadLevel(const Parts& options) {
    loadScene([&] {
      ui = makeInterface();
      if (options.pools) pool = makePools(2);
      makeRadar();
      player = makeCharacter("Player", true);
      // Effects and sounds need the pools.
      if (options.pools) {
        player->addComponent<kit::MotionEffects>();
        player->addComponent<kit::MotionSounds>();
      }
      player->addComponent<TestCollider>();
      gun = addGun(player, "Pistol", 0);
      gun->clip = 12;
      gun->clipSize = 12;
      gun->ammoCount = 30;
      gun->damage = 20.0f;
      gun->range = 40.0f;
      // The controller is given this container as its enemyContainer, so both enemies are made as
      // children of it.
      Ref<GameObject> container = make("Enemies");
      for (int i = 0; i < 2; ++i) {
        Ref<GameObject> enemy = makeCharacter("Enemy" + std::to_string(i + 1), false,
                                              {0.0f, 0.0f, 60.0f + 10.0f * i}, &*container);
        enemy->addComponent<TestCollider>();
        if (options.pools) {
          enemy->addComponent<kit::MotionEffects>();
          enemy->addComponent<kit::MotionSounds>();
        }
        enemies.push_back(enemy);
      }
      if (options.level) {
        level = make("Level")->addComponent<game::GameManager>();
        level->enemyContainer = container;
        // The tests finish within a few seconds of game time, far below this limit, so a won level
        // earns three stars.
        level->threeStarsTime = 60.0f;
        level->twoStarsTime = 120.0f;
      }
      if (options.more) options.more();
    });
    // selectWeapon only requests the change. The gun comes to hand some frames later, which is why
    // half a second is run before the check.
    driver()->selectWeapon(1);
    host->runFor(0.5);
    // A fatal assertion leaves only this helper, not the test that called it. Callers that must
    // stop as well wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(driver()->currentWeapon(), 1);
    if (pool) idleAllCopies();
  }

  // Every pooled copy back in its pool (the landings of the characters'
  // appearance among them), as the copies' own self-deactivation would do.
  void idleAllCopies() {
    for (const PoolFields& fields : kPoolFields) {
      for (const Ref<GameObject>& copy : pool->List(fields.kind)) copy->setActive(false);
    }
  }
  void loadLevel() { loadLevel({kWith, kWith, nullptr}); }

  // The level with the player's loadout as a level places it (pistol, rifle,
  // an empty special slot) and its touch input, the pistol in hand.
  void loadLevelWithLoadout() {
    loadLevel({kWith, kWith, [&] {
                 // Drops the pistol added by loadLevel from the driver, so the loadout's weapons
                 // fill the slots from the first one. The fixture's gun still refers to the
                 // dropped pistol; tests with a loadout use pistolOf(loadout) instead.
                 player->getComponent<kit::CharacterDriver>()->weapons.clear();
                 loadout = makeLoadout(player);
                 player->addComponent<kit::TouchInputDriver>();
               }});
    // Makes sure the loadout's own pistol was drawn, not the one loadLevel made first.
    ASSERT_EQ(driver()->gunInHand(), pistolOf(loadout));
  }
  static Ref<kit::Firearm> pistolOf(const LoadoutRig& rig) {
    return rig.defaultPistol->getComponent<kit::Firearm>();
  }
  static Ref<kit::Firearm> gunOn(const Ref<GameObject>& object) {
    return object->getComponent<kit::Firearm>();
  }

  // A weapon key down for one frame, as the player presses it.
  void pressKey(const char* key) {
    // The key is released after the tick without a further frame, so the release is first seen in
    // whatever frame the test runs next.
    host->input().setButton(key, true);
    host->tick();
    host->input().setButton(key, false);
  }

  // What the ad pop-ups show.
  bool ammoPopUpShown() const { return ui.popUps->ammoAdButton->activeSelf(); }

  Ref<kit::CharacterDriver> driver() const { return player->getComponent<kit::CharacterDriver>(); }
  static Ref<kit::CharacterVitality> health(const Ref<GameObject>& who) {
    return who->getComponent<kit::CharacterVitality>();
  }

  // An aim from the muzzle at `who` (struck) or along +z striking nothing.
  kit::ShotAim aimAt(const Ref<GameObject>* who) const {
    // With no target the hit stays empty and the direction keeps its default, which the miss test
    // expects to be +z.
    kit::ShotAim aim;
    aim.origin = kMuzzle;
    if (who) {
      // Half a unit in front of the enemy. For the first enemy at z = 60 the point is (0, 1,
      // 59.5), so the direction is +z and the length 59.5.
      const glm::vec3 point = (*who)->transform().position() + glm::vec3(0.0f, 1.0f, -0.5f);
      aim.direction = glm::normalize(point - kMuzzle);
      aim.hit = kit::RaycastHit{point, -aim.direction, glm::length(point - kMuzzle),
                                (*who)->getComponent<TestCollider>()};
    }
    return aim;
  }

  // Runs frames until no projectile copy is in flight (at most `seconds`).
  void landShots(double seconds = 3.0) {
    // Counts game time, not real time. It returns at the first frame with nothing in flight, so a
    // test waits no longer than its shot needs.
    for (double t = 0.0; t < seconds; t += host->config().frameSeconds) {
      bool flying = false;
      for (const PoolFields& fields : kPoolFields) {
        if (fields.projectile && activeCopies(*pool, fields.kind) > 0) flying = true;
      }
      if (!flying) return;
      host->tick();
    }
    FAIL() << "a projectile is still in flight";
  }

  // The cast is unchecked, so it holds only while the installed hooks are the level's own.
  game::LevelHooks& hooks() { return static_cast<game::LevelHooks&>(kit::CombatHooks::current()); }

  InterfaceRig ui;
  // Empty when the level was loaded without pools.
  Ref<game::PoolingManager> pool;
  Ref<GameObject> player;
  // The pistol made by loadLevel, which is the one in hand unless a test replaces the driver's
  // weapons.
  Ref<kit::Firearm> gun;
  std::vector<Ref<GameObject>> enemies;
  Ref<game::GameManager> level;
  // Filled only by loadLevelWithLoadout. Some tests declare a local of the same name that hides
  // this one.
  LoadoutRig loadout;
};

TEST_F(LevelHooksTest, OnlyThePlayersDriverIsRegisteredAndComponentsLookUpTheLevel) {
  loadLevel();
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(game::Locator::Get<kit::CharacterDriver>(), driver());
  // Walks the whole registry, because a lookup by type returns one driver and would not reveal an
  // enemy's driver registered beside it.
  for (const game::Locator::Entry& entry : game::Locator::Service()) {
    for (const Ref<GameObject>& enemy : enemies) {
      EXPECT_NE(entry.component.identity(), enemy->getComponent<kit::CharacterDriver>().identity());
    }
  }
  EXPECT_EQ(gun->poolManager.as<game::PoolingManager>(), pool);
  EXPECT_EQ(gun->uiRoot.as<game::UIManager>(), ui.root);
  EXPECT_EQ(health(player)->uiRoot.as<game::UIManager>(), ui.root);
  EXPECT_EQ(health(enemies[0])->levelController.as<game::GameManager>(), level);
  EXPECT_EQ(player->getComponent<kit::MotionEffects>()->poolManager.as<game::PoolingManager>(),
            pool);
  EXPECT_EQ(player->getComponent<kit::MotionSounds>()->poolManager.as<game::PoolingManager>(),
            pool);
}

// The interface is still found here, so one absent service does not stop the lookup of the others.
TEST_F(LevelHooksTest, WithoutPoolsOrControllerTheLookupsStayEmpty) {
  loadLevel({kWithout, kWithout, nullptr});
  EXPECT_FALSE(gun->poolManager);
  EXPECT_FALSE(health(enemies[0])->levelController);
  EXPECT_EQ(health(enemies[0])->uiRoot.as<game::UIManager>(), ui.root);
}

TEST_F(LevelHooksTest, MayShootWhileTheAmmunitionCountHoldsAShot) {
  loadLevel();
  struct Case {
    std::int32_t ammo;
    std::int32_t clip;
    bool may;
  };
  // The count decides, not the clip: 30 rounds with an empty clip may shoot, while 5 in the clip
  // with a count of 0 or -3 may not.
  for (const Case& c :
       {Case{1, 1, true}, Case{30, 0, true}, Case{0, 5, false}, Case{-3, 5, false}}) {
    gun->ammoCount = c.ammo;
    gun->clip = c.clip;
    EXPECT_EQ(hooks().mayShoot(*gun), c.may) << "ammo " << c.ammo << ", clip " << c.clip;
  }
}

// Follows one shot from trigger to impact. The gun pays at once (clip 12 to 11, count 30 to 29),
// but the enemy loses its 20 health only when the projectile arrives.
TEST_F(LevelHooksTest, StrikingShotFliesAPooledProjectileThatHitsOnArrival) {
  loadLevel();
  Ref<GameObject> enemy = enemies[0];
  const kit::ShotAim aim = aimAt(&enemy);
  const glm::vec3 point = aim.hit->point;

  hooks().shoot(*gun, aim);
  EXPECT_EQ(gun->clip, 11);
  EXPECT_EQ(gun->ammoCount, 29);
  // The shot sets this flag, and reload needs it before it fills the clip.
  EXPECT_TRUE(gun->mayReload);

  ASSERT_EQ(activeCopies(*pool, Kind::Bullet), 1);
  ASSERT_EQ(activeCopies(*pool, Kind::BulletSFX), 1);
  // All copies were idle after loading, so the first in the list is the one taken.
  const Ref<GameObject> sound = pool->List(Kind::BulletSFX)[0];
  EXPECT_TRUE(sound->activeSelf());
  EXPECT_EQ(sound->transform().position(), kMuzzle);

  const Ref<GameObject> projectile = pool->List(Kind::Bullet)[0];
  ASSERT_TRUE(projectile->activeSelf());
  const Ref<kit::ProjectileMover> mover = projectile->getComponent<kit::ProjectileMover>();
  // A striking shot flies to the struck point, here 59.5 units, even though the gun's range is 40.
  // Only a miss uses the range.
  EXPECT_NEAR(mover->distance, glm::length(point - kMuzzle), 1e-4f);
  EXPECT_NEAR(glm::distance(mover->direction, aim.direction), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(projectile->transform().forward(), aim.direction), 0.0f, 1e-4f);
  EXPECT_EQ(mover->target, enemy);
  EXPECT_EQ(mover->hit.point, point);
  EXPECT_EQ(mover->hit.normal, -aim.direction);
  EXPECT_EQ(mover->hit.damage, 20.0f);
  EXPECT_EQ(mover->hit.attacker, player);
  EXPECT_EQ(mover->hit.struck, enemy);
  EXPECT_EQ(health(enemy)->health, 100.0f);  // not before it arrives

  landShots();
  EXPECT_EQ(health(enemy)->health, 80.0f);
  EXPECT_FALSE(projectile->activeSelf());  // back in its pool
  // The pool still holds its two copies, so the shot borrowed one and neither added nor destroyed
  // any.
  EXPECT_EQ(pool->List(Kind::Bullet).size(), 2u);
}

// A gun's bulletType and the two pools a shot of that type must draw from.
struct BulletCase {
  std::int32_t type;
  Kind projectile;
  Kind sound;
};

class BulletPools : public LevelHooksTest, public ::testing::WithParamInterface<BulletCase> {};

// Checks every pool, not just the chosen two, so a copy taken from a wrong pool as well would fail
// the test.
TEST_P(BulletPools, BulletTypeChoosesTheProjectileAndSoundPools) {
  loadLevel();
  gun->bulletType = GetParam().type;
  hooks().shoot(*gun, aimAt(nullptr));
  for (const PoolFields& fields : kPoolFields) {
    const bool chosen = fields.kind == GetParam().projectile || fields.kind == GetParam().sound;
    EXPECT_EQ(activeCopies(*pool, fields.kind), chosen ? 1 : 0) << fields.name;
  }
}

// The values 7 and -1 have no pools of their own and fall back to the same pair as type 1.
INSTANTIATE_TEST_SUITE_P(Types, BulletPools,
                         ::testing::Values(BulletCase{0, Kind::Arrow, Kind::ArrowSFX},
                                           BulletCase{1, Kind::Bullet, Kind::BulletSFX},
                                           BulletCase{2, Kind::HeavyBullet, Kind::HeavyBulletSFX},
                                           BulletCase{3, Kind::EnergyBullet, Kind::EnergyBulletSFX},
                                           BulletCase{4, Kind::LaserBullet, Kind::LaserBulletSFX},
                                           BulletCase{5, Kind::VoidBullet, Kind::VoidBulletSFX},
                                           BulletCase{7, Kind::Bullet, Kind::BulletSFX},
                                           BulletCase{-1, Kind::Bullet, Kind::BulletSFX}));

// With a single copy in the pool the second shot must reuse the one that has just hit the enemy,
// so any target left over from the first flight would show as a second loss of health.
TEST_F(LevelHooksTest, MissFliesTheRangeAndHitsNobodyEvenWithAReusedCopy) {
  loadLevel({kWith, kWith, [&] { pool->bulletPoolAmount = 1; }});
  Ref<GameObject> enemy = enemies[0];
  hooks().shoot(*gun, aimAt(&enemy));
  landShots();
  ASSERT_EQ(health(enemy)->health, 80.0f);

  hooks().shoot(*gun, aimAt(nullptr));
  ASSERT_EQ(pool->List(Kind::Bullet).size(), 1u);  // the same copy again
  const Ref<kit::ProjectileMover> mover =
      pool->List(Kind::Bullet)[0]->getComponent<kit::ProjectileMover>();
  // The reused copy must have forgotten the enemy it struck before.
  EXPECT_FALSE(mover->target);
  // A miss has no struck point, so the flight length is the gun's range.
  EXPECT_NEAR(mover->distance, 40.0f, 1e-4f);
  EXPECT_EQ(mover->direction, glm::vec3(0.0f, 0.0f, 1.0f));
  landShots();
  EXPECT_EQ(health(enemy)->health, 80.0f);
}

// With no projectile to carry the hit, damage lands inside the shoot call itself, so no frames are
// run before the check.
TEST_F(LevelHooksTest, WithoutPoolsTheStruckCharacterIsHitAtOnce) {
  loadLevel({kWithout, kWith, nullptr});
  Ref<GameObject> enemy = enemies[0];
  const std::size_t objects = host->livingObjectCount();
  hooks().shoot(*gun, aimAt(&enemy));
  EXPECT_EQ(health(enemy)->health, 80.0f);
  EXPECT_EQ(gun->ammoCount, 29);
  // An unchanged object count shows that no projectile or sound was created outside a pool as a
  // substitute.
  EXPECT_EQ(host->livingObjectCount(), objects);
}

TEST_F(LevelHooksTest, ProjectileWithoutAMoverHitsAtOnce) {
  loadLevel({kWith, kWith, [&] {
               // A bullet template without a ProjectileMover. It is set while the scene is being
               // built, so the pool's copies are made from it and cannot carry a hit to the
               // target.
               Ref<GameObject> plain = make("plainBullet");
               plain->setActive(false);
               pool->bullet = plain;
             }});
  Ref<GameObject> enemy = enemies[1];
  hooks().shoot(*gun, aimAt(&enemy));
  EXPECT_EQ(health(enemy)->health, 80.0f);
  // The copy is still shown, although the damage did not wait for it.
  EXPECT_EQ(activeCopies(*pool, Kind::Bullet), 1);
}

TEST_F(LevelHooksTest, ShotAtTheMuzzleItselfHasNoDirection) {
  loadLevel();
  kit::ShotAim aim = aimAt(&enemies[0]);
  // Muzzle and struck point coincide, so the path has zero length. Normalizing a zero vector would
  // divide by zero and give NaN, hence the check for an exact zero direction.
  aim.hit->point = kMuzzle;
  hooks().shoot(*gun, aim);
  const auto mover = pool->List(Kind::Bullet)[0]->getComponent<kit::ProjectileMover>();
  EXPECT_EQ(mover->distance, 0.0f);
  EXPECT_EQ(mover->direction, glm::vec3(0.0f));
}

// The gun's state before a reload, then the clip and flag expected after it. The ammunition count
// must stay as it was.
struct ReloadCase {
  std::int32_t clip, clipSize, ammo;
  bool mayReload;
  std::int32_t clipAfter;
  bool mayReloadAfter;
};

class Reload : public LevelHooksTest, public ::testing::WithParamInterface<ReloadCase> {};

// The count includes the rounds in the clip, so a reload moves nothing out of it. With 11 of 12 in
// the clip and a count of 29, the clip becomes 12 and the count stays 29.
TEST_P(Reload, FillsTheClipFromTheCountOnceAfterAShot) {
  loadLevel();
  const ReloadCase& c = GetParam();
  gun->clip = c.clip;
  gun->clipSize = c.clipSize;
  gun->ammoCount = c.ammo;
  gun->mayReload = c.mayReload;
  hooks().reload(*gun);
  EXPECT_EQ(gun->clip, c.clipAfter);
  EXPECT_EQ(gun->mayReload, c.mayReloadAfter);
  EXPECT_EQ(gun->ammoCount, c.ammo);
}

// In order: a normal fill; no fill because the flag is off; a fill cut short at the 7 rounds left;
// and a count of 0, which changes nothing and leaves the flag on for a later refill.
INSTANTIATE_TEST_SUITE_P(Cases, Reload,
                         ::testing::Values(ReloadCase{11, 12, 29, true, 12, false},
                                           ReloadCase{11, 12, 29, false, 11, false},
                                           ReloadCase{0, 12, 7, true, 7, false},
                                           ReloadCase{2, 12, 0, true, 2, true}));

TEST_F(LevelHooksTest, LastShotEmptiesClipAndCountThenTheAmmoPopUpOpensAndReopens) {
  loadLevel();
  gun->clip = 1;
  gun->ammoCount = 1;
  ASSERT_TRUE(hooks().mayShoot(*gun));
  hooks().shoot(*gun, aimAt(nullptr));
  EXPECT_EQ(gun->clip, 0);
  EXPECT_EQ(gun->ammoCount, 0);
  EXPECT_FALSE(hooks().mayShoot(*gun));
  // With a count of 0 there is nothing to fill from, so the clip stays empty.
  hooks().reload(*gun);
  EXPECT_EQ(gun->clip, 0);

  // The pop-up is not opened by the shot itself but by the gun's late frame, which looks at the
  // count once a frame.
  host->tick();
  EXPECT_TRUE(ui.popUps->ammoAdButton->activeSelf());
  EXPECT_TRUE(ui.popUps->adDisplayed);
  EXPECT_FALSE(level->PauseTimer());  // the ammunition pop-up does not pause

  // Closed without a refill: the next late frame opens it again.
  ui.popUps->DisableAmmoPopUp();
  host->tick();
  EXPECT_TRUE(ui.popUps->ammoAdButton->activeSelf());

  // A refill closes it.
  gun->ammoCount = 15;
  host->tick();
  EXPECT_FALSE(ui.popUps->ammoAdButton->activeSelf());
  EXPECT_FALSE(ui.popUps->adDisplayed);
}

// The death pop-up is already open, so the late frame of an empty gun must neither replace it nor
// open a second one.
TEST_F(LevelHooksTest, EmptyGunLeavesAnotherPopUpAlone) {
  loadLevel();
  ui.popUps->EnableDeathPopUp();
  gun->ammoCount = 0;
  host->tick();
  EXPECT_FALSE(ui.popUps->ammoAdButton->activeSelf());
  EXPECT_TRUE(ui.popUps->deathAdButton->activeSelf());
}

TEST_F(LevelHooksTest, EnemyGunsNeverTouchThePopUps) {
  loadLevel();
  Ref<kit::Firearm> enemyGun = addGun(enemies[0], "EnemyRifle", 1);
  enemyGun->ammoCount = 0;
  // Set by hand so the pop-ups are within the gun's reach. The hook must then leave them alone
  // because the gun is an enemy's, not because the reference is empty.
  enemyGun->uiRoot = ui.root;
  hooks().firearmLateFrame(*enemyGun);
  EXPECT_FALSE(ui.popUps->ammoAdButton->activeSelf());
  EXPECT_FALSE(ui.popUps->adDisplayed);
}

TEST_F(LevelHooksTest, EmptyRentalHandsBackTheLoadoutAndTheWeaponHeldBefore) {
  // Hides the fixture's member of the same name; the lambda below fills this local one.
  LoadoutRig loadout;
  loadLevel({kWith, kWith, [&] {
               player->getComponent<kit::CharacterDriver>()->weapons.clear();
               loadout = makeLoadout(player);
             }});
  // The variant must be stored before SetUpWeapons reads it. Value 1 puts the second pistol in the
  // first slot.
  engine::StoredData::setInt("CurrentEquipedPistol", 1);
  loadout.manager->SetUpWeapons();
  driver()->selectWeapon(1);
  host->runFor(0.5);
  ASSERT_EQ(driver()->gunInHand()->gameObject().name(), "SecondPistol");

  loadout.manager->EquipSpecialWeapon(game::WeaponPickupType::EnergyGun);
  host->runFor(0.5);
  Ref<kit::Firearm> rental = loadout.energyGun->getComponent<kit::Firearm>();
  ASSERT_EQ(driver()->gunInHand(), rental);

  // The scene's own pistol comes back in between; the hand-back sets the
  // stored variant up again.
  driver()->weapons[0].weaponObject = loadout.defaultPistol;
  rental->ammoCount = 0;
  host->tick();
  EXPECT_EQ(driver()->weapons[0].weaponObject, loadout.secondPistol);
  // The request goes back to slot 1 in the same frame, while the pistol itself comes to hand only
  // after the switch below.
  EXPECT_EQ(driver()->requestedWeapon(), 1);
  EXPECT_FALSE(ui.popUps->ammoAdButton->activeSelf());
  host->runFor(0.5);
  EXPECT_EQ(driver()->gunInHand()->gameObject().name(), "SecondPistol");
  EXPECT_FALSE(ui.popUps->adDisplayed);
}

// Covers the case where the switch away was requested before the rental ran dry: the hand-back
// must still happen, and the special weapon's bar must go.
TEST_F(LevelHooksTest, RentalEmptiedWhileSwitchingAwayIsStillHandedBack) {
  LoadoutRig loadout;
  loadLevel({kWith, kWith, [&] {
               player->getComponent<kit::CharacterDriver>()->weapons.clear();
               loadout = makeLoadout(player);
             }});
  driver()->selectWeapon(1);
  host->runFor(0.5);
  loadout.manager->EquipSpecialWeapon(game::WeaponPickupType::EnergyGun);
  host->runFor(0.5);
  Ref<kit::Firearm> rental = loadout.energyGun->getComponent<kit::Firearm>();
  ASSERT_EQ(driver()->gunInHand(), rental);
  ASSERT_TRUE(ui.specialBar->gameObject().activeSelf());

  // The player reaches for the pistol; the last shots go while the rental is
  // still in hand.
  driver()->selectWeapon(1);
  // One frame is too short for the switch to finish, so the rental is still the gun in hand when
  // its count drops to zero.
  host->tick();
  ASSERT_EQ(driver()->gunInHand(), rental);
  rental->ammoCount = 0;
  host->runFor(0.5);
  EXPECT_EQ(driver()->gunInHand()->gameObject().name(), "DefaultPistol");
  EXPECT_FALSE(ui.specialBar->gameObject().activeSelf());
  EXPECT_FALSE(ui.popUps->adDisplayed);
}

TEST_F(LevelHooksTest, TheEmptySlotsKeyKeepsThePistolInHandSoTheLastKillWinsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(loadLevelWithLoadout());
  // Slot numbers start at 1 but the list starts at 0, so key Weapon3 belongs to index 2.
  ASSERT_FALSE(driver()->weapons[2].weaponObject.isSet()) << "nothing rented";
  hooks().died(*health(enemies[0]));
  const Ref<kit::Firearm> pistol = pistolOf(loadout);
  // Well above an enemy's 100 health, so a single hit kills.
  pistol->damage = 500.0f;

  // The last shot is in flight for longer than a switch takes.
  hooks().shoot(*pistol, aimAt(&enemies[1]));
  pressKey("Weapon3");
  // Pressing the key of an empty slot must not change the request, or the player would be without
  // a gun when the last enemy falls.
  EXPECT_EQ(driver()->requestedWeapon(), 1);
  landShots();

  EXPECT_EQ(driver()->gunInHand(), pistol);
  EXPECT_EQ(level->enemyCount, 0);
  EXPECT_EQ(pistol->fireRate, 0.0f);
  // Three stars are stored for the level, as it was won well within threeStarsTime.
  EXPECT_EQ(engine::StoredData::getInt("Level1"), 3);
  EXPECT_TRUE(ui.rateUs->activeSelf());
  // The complete panel opens about two seconds after the win, so 2.1 seconds is just past it.
  host->runFor(2.1);
  EXPECT_TRUE(ui.levelComplete->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// However many rentals came in between, the last one running dry hands back
// the pistol or rifle the player held before the first, and the spent rental
// never comes to hand again.
TEST_F(LevelHooksTest, ARentalTakenOverAnotherRunsDryBackToThePlayersOwnGun) {
  ASSERT_NO_FATAL_FAILURE(loadLevelWithLoadout());
  // Starts from the rifle, not the pistol, so the hand-back cannot pass merely by choosing the
  // first slot.
  driver()->selectWeapon(2);
  host->runFor(0.5);
  loadout.manager->EquipSpecialWeapon(game::WeaponPickupType::EnergyGun);
  host->runFor(0.5);
  // Taken while the energy gun is in hand. If this replaced the remembered weapon, the hand-back
  // would lead to a rental instead of the rifle.
  loadout.manager->EquipSpecialWeapon(game::WeaponPickupType::LaserSniper);
  host->runFor(0.5);
  const Ref<kit::Firearm> laser = gunOn(loadout.laserSniper);
  ASSERT_EQ(driver()->gunInHand(), laser);

  laser->ammoCount = 0;
  host->runFor(0.5);
  const Ref<kit::Firearm> rifle = gunOn(loadout.defaultRifle);
  EXPECT_EQ(driver()->gunInHand(), rifle);
  EXPECT_FALSE(ui.specialBar->gameObject().activeSelf());
  EXPECT_FALSE(ammoPopUpShown());

  // The special slot is spent, so its key must leave the rifle requested.
  pressKey("Weapon3");
  EXPECT_EQ(driver()->requestedWeapon(), 2);
  host->runFor(0.5);
  EXPECT_EQ(driver()->gunInHand(), rifle);
  EXPECT_FALSE(loadout.laserSniper->activeSelf());
}

// The player's pistol is empty under the ammunition pop-up when a rental
// comes (as the rental pop-up's reward hands it over): once the loaded
// rental is in hand the pop-up is gone.
TEST_F(LevelHooksTest, TheAmmoPopUpGoesWhenALoadedRentalComesToHand) {
  ASSERT_NO_FATAL_FAILURE(loadLevelWithLoadout());
  // The empty pistol opens the pop-up on the next frame, giving the rental something to clear.
  pistolOf(loadout)->ammoCount = 0;
  host->tick();
  ASSERT_TRUE(ammoPopUpShown());
  ui.popUps->EnableWeaponPickupPopUp(game::WeaponPickupType::VoidGun);
  host->tick();
  loadout.manager->EquipSpecialWeapon(game::WeaponPickupType::VoidGun);
  ui.popUps->DisableWeaponPickupPopUp();
  host->runFor(0.5);
  ASSERT_EQ(driver()->gunInHand(), gunOn(loadout.voidGun));
  EXPECT_FALSE(ammoPopUpShown());
  EXPECT_FALSE(ui.popUps->adDisplayed);
}

// Once the last enemy is down nothing opens over the level: not before the
// level-complete panel, and not over it.
enum class AfterTheWin { Nothing, PistolRunsDry, PlayerDies, WeaponPickupTouched };

// One order of events around the win. The name becomes part of the test's name.
struct WonLevelCase {
  const char* name;
  bool emptyBeforeTheWin;  // the pistol runs dry just before the last kill
  double wait;             // seconds from the last kill to `after`
  AfterTheWin after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const WonLevelCase& c, std::ostream* os) {
  *os << c.name;
}

class NothingOpensOverAWonLevel : public LevelHooksTest,
                                  public ::testing::WithParamInterface<WonLevelCase> {
 protected:
  // Triggers the chosen event by the shortest route. Running dry only sets the count, so a pop-up
  // could appear no earlier than the next frame.
  void happen(AfterTheWin what) {
    switch (what) {
      case AfterTheWin::Nothing:
        return;
      case AfterTheWin::PistolRunsDry:
        pistolOf(loadout)->ammoCount = 0;
        return;
      case AfterTheWin::PlayerDies:
        hooks().died(*health(player));
        return;
      case AfterTheWin::WeaponPickupTouched: {
        Ref<GameObject> crate = make("VoidCrate");
        // The touch is delivered by hand below, so the crate needs no particular position. It
        // still gets a trigger collider, as a pickup that is walked into.
        crate->addComponent<TestCollider>()->isTrigger = true;
        crate->addComponent<game::WeaponPickup>()->weapontToAdd = game::WeaponPickupType::VoidGun;
        host->deliverContact(*crate, *player->getComponent<TestCollider>());
        return;
      }
    }
  }
};

TEST_P(NothingOpensOverAWonLevel, NeitherBeforeNorOverTheCompletePanel) {
  const WonLevelCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(loadLevelWithLoadout());
  if (c.emptyBeforeTheWin) {
    happen(AfterTheWin::PistolRunsDry);
    host->tick();
    ASSERT_TRUE(ammoPopUpShown());
  }
  // Both enemies die through the hook, so the second call wins the level at a known moment and the
  // wait is measured from there.
  hooks().died(*health(enemies[0]));
  hooks().died(*health(enemies[1]));
  ASSERT_EQ(level->enemyCount, 0);
  host->runFor(c.wait);
  happen(c.after);
  // The ammunition pop-up is opened by late frames, so a few frames must pass before its absence
  // means anything.
  for (int frame = 0; frame < 3; ++frame) host->tick();

  EXPECT_FALSE(ammoPopUpShown());
  EXPECT_FALSE(ui.popUps->deathAdButton->activeSelf());
  EXPECT_FALSE(ui.popUps->pickupWeaponPopUp->activeSelf());
  EXPECT_FALSE(ui.popUps->adDisplayed);
  EXPECT_FALSE(level->PauseTimer());
  // A wait of 0.5 seconds ends before the panel opens and 2.1 seconds ends after it, so the event
  // is tried on both sides.
  EXPECT_EQ(ui.levelComplete->activeSelf(), c.wait >= 2.0);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The last argument names each test after its case. GoogleTest requires such names to be unique
// and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingOpensOverAWonLevel,
    ::testing::Values(
        WonLevelCase{"PopUpOpenAtTheWinClosedByThePanel", true, 2.1, AfterTheWin::Nothing},
        WonLevelCase{"PistolRunsDryBeforeThePanel", false, 0.5, AfterTheWin::PistolRunsDry},
        WonLevelCase{"PistolRunsDryOverThePanel", false, 2.1, AfterTheWin::PistolRunsDry},
        WonLevelCase{"PlayerDiesOverThePanel", false, 2.1, AfterTheWin::PlayerDies},
        WonLevelCase{"WeaponPickupTouchedOverThePanel", false, 2.1,
                     AfterTheWin::WeaponPickupTouched}),
    [](const ::testing::TestParamInfo<WonLevelCase>& info) { return info.param.name; });

// A stored rifle variant is shown on the player's back while the pistol is in
// hand; only the gun in hand speaks for the ammunition pop-up.
struct GunInHandCase {
  const char* name;
  std::int32_t rifleVariant;
  std::int32_t pistolAmmo;
  std::int32_t rifleAmmo;
  bool popUp;
};

void PrintTo(const GunInHandCase& c, std::ostream* os) {
  *os << c.name;
}

class AmmoPopUpFollowsTheGunInHand : public LevelHooksTest,
                                     public ::testing::WithParamInterface<GunInHandCase> {};

TEST_P(AmmoPopUpFollowsTheGunInHand, WhateverTheOtherShownGunsHold) {
  const GunInHandCase& c = GetParam();
  LoadoutRig loadout;
  loadLevel({kWith, kWith, [&] {
               player->getComponent<kit::CharacterDriver>()->weapons.clear();
               loadout = makeLoadout(player);
             }});
  // Value 1 selects the second rifle and 2 the third. It is stored first because SetUpWeapons
  // reads it.
  engine::StoredData::setInt("CurrentEquipedRifle", c.rifleVariant);
  loadout.manager->SetUpWeapons();
  driver()->selectWeapon(1);
  host->runFor(0.5);
  ASSERT_EQ(driver()->gunInHand(), loadout.defaultPistol->getComponent<kit::Firearm>());
  const Ref<GameObject>& rifle = c.rifleVariant == 1 ? loadout.secondRifle : loadout.thirdRifle;
  // The rifle must really be shown, because an inactive one would run no frames and could not
  // disturb the pop-up.
  ASSERT_TRUE(rifle->activeInHierarchy());

  loadout.defaultPistol->getComponent<kit::Firearm>()->ammoCount = c.pistolAmmo;
  rifle->getComponent<kit::Firearm>()->ammoCount = c.rifleAmmo;
  // Checked on several frames in a row, since two guns that disagree could open the pop-up on one
  // frame and close it on the next.
  for (int frame = 0; frame < 3; ++frame) {
    host->tick();
    EXPECT_EQ(ui.popUps->ammoAdButton->activeSelf(), c.popUp) << "frame " << frame;
    EXPECT_EQ(ui.popUps->adDisplayed, c.popUp) << "frame " << frame;
  }
}

// Covers both directions: a loaded rifle must not close the pop-up for an empty pistol, and an
// empty rifle must not open it for a loaded one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmmoPopUpFollowsTheGunInHand,
    ::testing::Values(GunInHandCase{"EmptyPistolSecondRifleLoaded", 1, 0, 150, true},
                      GunInHandCase{"EmptyPistolThirdRifleLoaded", 2, 0, 100, true},
                      GunInHandCase{"LoadedPistolSecondRifleEmpty", 1, 30, 0, false},
                      GunInHandCase{"LoadedPistolThirdRifleEmpty", 2, 30, 0, false}),
    [](const ::testing::TestParamInfo<GunInHandCase>& info) { return info.param.name; });

TEST_F(LevelHooksTest, EnemyDeathIsCountedOnceAndRebuildsTheRadar) {
  loadLevel();
  ASSERT_EQ(level->enemyCount, 2);
  Ref<kit::CharacterVitality> dying = health(enemies[0]);
  hooks().died(*dying);
  // The second call finds the character already dead and must change nothing: the count goes from
  // 2 to 1, not to 0.
  hooks().died(*dying);
  EXPECT_TRUE(dying->isDead);
  EXPECT_EQ(level->enemyCount, 1);
  EXPECT_EQ(log->count("killed enemy"), 1u);
  EXPECT_EQ(level->EnemyList(), std::vector<Ref<GameObject>>{enemies[1]});
  EXPECT_EQ(ui.hud->enemiesLeft->text, "1");
  EXPECT_FALSE(ui.popUps->deathAdButton->activeSelf());
}

TEST_F(LevelHooksTest, LethalHitsOnTheLastEnemyCompleteTheLevelOnce) {
  loadLevel();
  hooks().died(*health(enemies[0]));
  kit::HitRecord hit;
  hit.damage = 150.0f;
  hit.attacker = player;
  // Each hit of 150 is lethal against 100 health. The second reaches an enemy already dead, so it
  // must neither take the count below zero nor complete the level again.
  kit::CharacterVitality::deliver(*enemies[1], hit);
  kit::CharacterVitality::deliver(*enemies[1], hit);
  EXPECT_EQ(level->enemyCount, 0);
  EXPECT_EQ(log->count("killed enemy"), 2u);
  EXPECT_EQ(log->count("turning on 3 stars"), 1u);
}

TEST_F(LevelHooksTest, PlayersDeathOpensTheDeathPopUpAndCountsEachLife) {
  loadLevel();
  Ref<kit::CharacterVitality> me = health(player);
  // Opened first to show that the death pop-up takes its place instead of joining it.
  ui.popUps->EnableAmmoPopUp();
  hooks().died(*me);
  hooks().died(*me);
  EXPECT_TRUE(me->isDead);
  EXPECT_TRUE(ui.popUps->deathAdButton->activeSelf());
  EXPECT_FALSE(ui.popUps->ammoAdButton->activeSelf());
  EXPECT_TRUE(level->PauseTimer());
  // The player's death must not be taken off the number of enemies left.
  EXPECT_EQ(level->enemyCount, 2);
  EXPECT_FALSE(log->contains("killed enemy"));
  EXPECT_EQ(ui.analytics->m_NumberOfDeaths, 1);

  // Revived, then killed again.
  ui.popUps->DisableDeathPopUp();
  // Clearing the flag is what lets the next death count. While it is set, further calls are
  // ignored, as the doubled call above shows.
  me->isDead = false;
  hooks().died(*me);
  EXPECT_TRUE(ui.popUps->deathAdButton->activeSelf());
  EXPECT_EQ(ui.analytics->m_NumberOfDeaths, 2);
}

TEST_F(LevelHooksTest, PlayersDeathsAreReportedWithTheCompletedLevel) {
  auto recorder = std::make_shared<analytics::RecordingAnalytics>();
  // Installed before the level loads, so events are captured from the start.
  analytics::AnalyticsService::install(recorder);
  loadLevel();
  Ref<kit::CharacterVitality> me = health(player);
  hooks().died(*me);
  me->isDead = false;
  hooks().died(*me);
  ui.popUps->DisableDeathPopUp();
  hooks().died(*health(enemies[0]));
  hooks().died(*health(enemies[1]));
  // The service is global, so the recorder is removed before the assertions. A failed one returns
  // early and would otherwise leave it installed for later tests.
  analytics::AnalyticsService::install(nullptr);

  ASSERT_FALSE(recorder->events().empty());
  // Winning the level sends the completion event last, so it is at the back of the list.
  const analytics::RecordingAnalytics::Event& completed = recorder->events().back();
  EXPECT_EQ(completed.name, "Level1Completed");
  ASSERT_FALSE(completed.parameters.empty());
  EXPECT_EQ(completed.parameters.front(),
            (std::pair<std::string, std::int32_t>{"NumberOfDeaths", 2}));
}

// Without a controller there is nobody to count the kill, and the hook must pass over that quietly
// without raising an error.
TEST_F(LevelHooksTest, EnemyDeathWithoutAControllerOnlySetsTheFlag) {
  loadLevel({kWith, kWithout, nullptr});
  hooks().died(*health(enemies[0]));
  EXPECT_TRUE(health(enemies[0])->isDead);
  EXPECT_FALSE(log->contains("killed enemy"));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// A motion event with the pools its effect and its sound come from, which may be the same pool.
struct MotionCase {
  kit::MotionEvent event;
  Kind effect;
  Kind sound;
  bool whileDead;  // shown for a dead character too
};

class MotionPools : public LevelHooksTest, public ::testing::WithParamInterface<MotionCase> {
 protected:
  void SetUp() override {
    // The base set-up must come first, because loadLevel builds on the fixture.
    LevelHooksTest::SetUp();
    loadLevel();
    effects = player->getComponent<kit::MotionEffects>();
    sounds = player->getComponent<kit::MotionSounds>();
    // The landing on appearance starts a wait, and what is left of it would swallow the Landing
    // case.
    effects->landingWait = sounds->landingWait = 0.0f;
    // Away from the origin, so a copy that was never moved to the character is noticed.
    player->transform().setPosition({3.0f, 0.0f, -2.0f});
  }

  // The sum over all pools, which shows copies taken from a pool the case does not name.
  int activeEverywhere() const {
    int active = 0;
    for (const PoolFields& fields : kPoolFields) active += activeCopies(*pool, fields.kind);
    return active;
  }

  Ref<kit::MotionEffects> effects;
  Ref<kit::MotionSounds> sounds;
};

TEST_P(MotionPools, EventShowsItsEffectAndPlaysItsSoundAtTheCharacter) {
  const MotionCase& c = GetParam();
  effects->raise(c.event);
  sounds->raise(c.event);
  // When effect and sound share a pool, as for Footstep and Death, both copies are counted there,
  // so 2 are expected instead of 1 in each.
  const int expected = c.effect == c.sound ? 2 : 1;
  EXPECT_EQ(activeCopies(*pool, c.effect), expected);
  EXPECT_EQ(activeCopies(*pool, c.sound), expected);
  EXPECT_EQ(activeEverywhere(), 2);
  ASSERT_TRUE(sounds->lastSound);
  EXPECT_TRUE(sounds->lastSound->activeSelf());
  EXPECT_EQ(sounds->lastSound->name(), FieldsOf(c.sound).name);
  EXPECT_EQ(sounds->lastSound->transform().position(), glm::vec3(3.0f, 0.0f, -2.0f));
  for (const Ref<GameObject>& copy : pool->List(c.effect)) {
    if (copy->activeSelf()) {
      EXPECT_EQ(copy->transform().position(), glm::vec3(3.0f, 0.0f, -2.0f));
    }
  }
}

TEST_P(MotionPools, DeadCharacterShowsOnlyItsDeath) {
  const MotionCase& c = GetParam();
  // Set directly on the driver, without going through the death hook, so no pop-up or count is
  // involved.
  driver()->isAlive = false;
  effects->raise(c.event);
  sounds->raise(c.event);
  EXPECT_EQ(activeEverywhere(), c.whileDead ? 2 : 0);
}

// Several events borrow another event's sound pool: Landing plays from FootStep, while Hit and
// Jump play from Dead.
INSTANTIATE_TEST_SUITE_P(
    Events, MotionPools,
    ::testing::Values(MotionCase{kit::MotionEvent::Landing, Kind::Landing, Kind::FootStep, false},
                      MotionCase{kit::MotionEvent::Hit, Kind::Hit, Kind::Dead, false},
                      MotionCase{kit::MotionEvent::Footstep, Kind::FootStep, Kind::FootStep, false},
                      MotionCase{kit::MotionEvent::Death, Kind::Dead, Kind::Dead, true},
                      MotionCase{kit::MotionEvent::Jump, Kind::Jump, Kind::Dead, false}));

TEST_F(LevelHooksTest, LandingTwiceWithinTheWaitShowsOneEffectAndOneSound) {
  loadLevel();
  Ref<kit::MotionEffects> effects = player->getComponent<kit::MotionEffects>();
  Ref<kit::MotionSounds> sounds = player->getComponent<kit::MotionSounds>();
  ASSERT_EQ(effects->landingWait, 0.0f);
  effects->raise(kit::MotionEvent::Landing);
  sounds->raise(kit::MotionEvent::Landing);
  EXPECT_FLOAT_EQ(effects->landingWait, 0.4f);
  EXPECT_FLOAT_EQ(sounds->landingWait, 0.4f);
  // 0.3 of the 0.4 seconds have passed, so the second landing falls within the wait and must show
  // nothing new.
  host->runFor(0.3);
  effects->raise(kit::MotionEvent::Landing);
  sounds->raise(kit::MotionEvent::Landing);
  EXPECT_EQ(activeCopies(*pool, Kind::Landing), 1);
  EXPECT_EQ(activeCopies(*pool, Kind::FootStep), 1);

  // 0.5 seconds in total. The first copies are still active, so the third landing takes the second
  // copy of each pool.
  host->runFor(0.2);  // the wait has run out
  effects->raise(kit::MotionEvent::Landing);
  sounds->raise(kit::MotionEvent::Landing);
  EXPECT_EQ(activeCopies(*pool, Kind::Landing), 2);
  EXPECT_EQ(activeCopies(*pool, Kind::FootStep), 2);
}

TEST_F(LevelHooksTest, AnyPositiveHitWaitBlocksTheHitEffect) {
  loadLevel();
  Ref<kit::MotionEffects> effects = player->getComponent<kit::MotionEffects>();
  Ref<kit::MotionSounds> sounds = player->getComponent<kit::MotionSounds>();
  // A denormal value. It is still above zero, so the wait must be compared with exactly zero; a
  // comparison with a tolerance would let the hit through.
  effects->hitWait = sounds->hitWait = 1e-40f;  // smaller than any normal float
  effects->raise(kit::MotionEvent::Hit);
  sounds->raise(kit::MotionEvent::Hit);
  EXPECT_EQ(activeCopies(*pool, Kind::Hit), 0);
  EXPECT_EQ(activeCopies(*pool, Kind::Dead), 0);

  effects->hitWait = sounds->hitWait = 0.0f;
  effects->raise(kit::MotionEvent::Hit);
  sounds->raise(kit::MotionEvent::Hit);
  EXPECT_EQ(activeCopies(*pool, Kind::Hit), 1);
  EXPECT_EQ(activeCopies(*pool, Kind::Dead), 1);
  // A hit that gets through starts a new wait of half a second.
  EXPECT_FLOAT_EQ(effects->hitWait, 0.5f);
  EXPECT_FLOAT_EQ(sounds->hitWait, 0.5f);
}

TEST_F(LevelHooksTest, MotionHandlersFailWithoutAPoolManager) {
  // loadLevel leaves these components out when there are no pools, so they are added here.
  loadLevel({kWithout, kWith, [&] {
               player->addComponent<kit::MotionEffects>();
               player->addComponent<kit::MotionSounds>();
             }});
  host->tick();
  EXPECT_FALSE(errors().empty());  // the landing of the player's appearance
  // Unlike the gun's effects, the motion handlers treat an absent pool manager as an error and
  // throw.
  EXPECT_THROW(player->getComponent<kit::MotionEffects>()->raise(kit::MotionEvent::Footstep),
               engine::MissingReferenceError);
  EXPECT_THROW(player->getComponent<kit::MotionSounds>()->raise(kit::MotionEvent::Footstep),
               engine::MissingReferenceError);
}

// Both delays run from the shot: at 0.2 seconds the flash (0.1) has appeared but the shell (0.3)
// has not, and at 0.4 both have.
TEST_F(LevelHooksTest, MuzzleEffectAndShellAppearAfterTheirDelays) {
  Ref<kit::FirearmEffects> gunEffects;
  loadLevel({kWith, kWith, [&] {
               gunEffects = gun->gameObject().addComponent<kit::FirearmEffects>();
               gunEffects->muzzleDelay = 0.1f;
               gunEffects->shellDelay = 0.3f;
             }});
  ASSERT_EQ(gunEffects->poolManager.as<game::PoolingManager>(), pool);
  const glm::vec3 at{1.0f, 2.0f, 3.0f};
  const glm::quat turn = engine::Transform::fromEuler({0.0f, 45.0f, 0.0f});
  gunEffects->shotFired(at, turn);
  EXPECT_EQ(activeCopies(*pool, Kind::Effect), 0);
  EXPECT_EQ(activeCopies(*pool, Kind::Shell), 0);

  host->runFor(0.2);
  ASSERT_EQ(activeCopies(*pool, Kind::Effect), 1);
  EXPECT_EQ(activeCopies(*pool, Kind::Shell), 0);
  const Ref<GameObject> flash = pool->List(Kind::Effect)[0];
  EXPECT_NEAR(glm::distance(flash->transform().position(), at), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; only
  // its size matters.
  EXPECT_NEAR(std::abs(glm::dot(flash->transform().rotation(), turn)), 1.0f, 1e-5f);

  host->runFor(0.2);
  EXPECT_EQ(activeCopies(*pool, Kind::Shell), 1);
  // The pool still has its two copies, so the flash came from it and was not newly made.
  EXPECT_EQ(pool->List(Kind::Effect).size(), 2u);
}

TEST_F(LevelHooksTest, GunEffectsWithoutAPoolManagerShowNothingAndRaiseNothing) {
  Ref<kit::FirearmEffects> gunEffects;
  loadLevel({kWithout, kWith,
             [&] { gunEffects = gun->gameObject().addComponent<kit::FirearmEffects>(); }});
  const std::size_t objects = host->livingObjectCount();
  // An absent pool manager is accepted here: the shot's effects are skipped without an error or a
  // new object, even after the delays have run.
  gunEffects->shotFired({}, glm::quat(1, 0, 0, 0));
  host->runFor(0.3);
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(host->livingObjectCount(), objects);
}

TEST_F(LevelHooksTest, ActivatedProjectileStartsItsFlightAtZero) {
  loadLevel();
  const Ref<GameObject> copy = pool->List(Kind::Arrow)[0];
  const Ref<kit::ProjectileMover> mover = copy->getComponent<kit::ProjectileMover>();
  // Stands for the distance left over from an earlier flight. Activation must clear it, or a
  // reused copy would begin its next flight 7 units along and arrive early.
  mover->travelled = 7.0f;
  mover->distance = 100.0f;
  mover->direction = {0.0f, 0.0f, 1.0f};
  // No frame is run after this, so the reset has to happen during activation itself.
  copy->setActive(true);
  EXPECT_EQ(mover->travelled, 0.0f);
}

}  // namespace
}  // namespace level_testing
