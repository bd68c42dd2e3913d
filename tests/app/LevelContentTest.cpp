// A layout's values reaching the built level scene: the enemies' guns and
// brains, the pools, the radar and the arena.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/LevelContent.h"
#include "game/content/LevelFile.h"
#include "level/NewRadarScript.h"
#include "level/PoolingManager.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/Firearm.h"
#include "support/EngineTest.h"

using ::testing::HasSubstr;

namespace {

using game::LevelLayout;

// The fixture adds nothing of its own; the tests use the engine host that EngineTest provides.
class LevelContentTest : public testing_support::EngineTest {};

TEST_F(LevelContentTest, TheLayoutsEnemyGunsBrainsPoolsAndRadarReachTheScene) {
  // The enemy's values differ from one another within the gun and within the brain, so two fields
  // swapped on the way to the scene would show. Several also differ from the defaults, such as
  // health 140 against 60 and clip size 25 against 10, so a value that is not passed on would show
  // too.
  LevelLayout layout;
  layout.arenaHalfSize = 20.0f;
  LevelLayout::Enemy enemy;
  enemy.position = {3.0f, 0.0f, 5.0f};
  enemy.health = 140.0f;
  enemy.moveSpeed = 3.5f;
  enemy.gun = {.damage = 11.0f,
               .fireRate = 2.75f,
               .range = 33.0f,
               .clipSize = 25,
               .spreadDegrees = 0.5f,
               .reloadSeconds = 2.0f};
  enemy.brain = {.sightRange = 31.0f,
                 .attackRange = 21.0f,
                 .preferredDistance = 6.0f,
                 .aimErrorDegrees = 3.0f,
                 .burstSeconds = 1.1f,
                 .pauseSeconds = 0.7f};
  layout.enemies = {enemy};
  // Two amounts are changed and the others left alone, so the check of the heavy bullets below can
  // tell that setting some amounts does not disturb the rest.
  layout.pools.bullet = 33;
  layout.pools.hit = 3;
  layout.radar = {.distance = 44,
                  .mapRotation = true,
                  .shouldEdge = true,
                  .arrowsSize = 1.5f,
                  .bufferSeconds = 0.25f};
  game::LevelContent::Build(*host, layout);

  // Enemies are named by their place in the layout, counted from 1, so enemies[0] is found as
  // "Enemy1".
  engine::Ref<engine::GameObject> body = host->findObject("Enemy1");
  // An ASSERT, because the lines after it go through the reference; the other checks may fail one
  // by one without ending the test.
  ASSERT_TRUE(body.exists());
  EXPECT_FLOAT_EQ(body->getComponent<kit::CharacterVitality>()->maxHealth, 140.0f);
  EXPECT_FLOAT_EQ(body->getComponent<kit::CharacterDriver>()->moveSpeed, 3.5f);
  auto gun = body->getComponent<kit::CharacterDriver>()->weapons.at(0).gun();
  ASSERT_TRUE(gun.exists());
  EXPECT_FLOAT_EQ(gun->damage, 11.0f);
  EXPECT_FLOAT_EQ(gun->fireRate, 2.75f);
  EXPECT_FLOAT_EQ(gun->range, 33.0f);
  EXPECT_EQ(gun->clipSize, 25);
  // The layout gives the clip size alone; the rounds in the clip must come out equal to it, so the
  // enemy starts with a full gun.
  EXPECT_EQ(gun->clip, 25);
  EXPECT_FLOAT_EQ(gun->spreadDegrees, 0.5f);
  EXPECT_FLOAT_EQ(gun->reloadSeconds, 2.0f);
  auto brain = body->getComponent<kit::EnemyBrain>();
  EXPECT_FLOAT_EQ(brain->sightRange, 31.0f);
  EXPECT_FLOAT_EQ(brain->attackRange, 21.0f);
  EXPECT_FLOAT_EQ(brain->preferredDistance, 6.0f);
  EXPECT_FLOAT_EQ(brain->aimErrorDegrees, 3.0f);
  EXPECT_FLOAT_EQ(brain->burstSeconds, 1.1f);
  EXPECT_FLOAT_EQ(brain->pauseSeconds, 0.7f);

  auto pools = host->findObject("Pools")->getComponent<game::PoolingManager>();
  EXPECT_EQ(pools->bulletPoolAmount, 33);
  EXPECT_EQ(pools->hitPoolAmount, 3);
  EXPECT_EQ(pools->heavyBulletPoolAmount, 30) << "unchanged amounts keep their defaults";

  auto radar = host->findObject("Radar")->getComponent<game::NewRadarScript>();
  // A distance that is given wins over the arena: with a half size of 20 the radar would otherwise
  // reach 40, not 44.
  EXPECT_EQ(radar->Distance(), 44);
  EXPECT_TRUE(radar->mapRotation);
  EXPECT_TRUE(radar->shouldEdge);
  EXPECT_FLOAT_EQ(radar->arrowsSize, 1.5f);
  EXPECT_FLOAT_EQ(radar->radarBufferTime, 0.25f);
  // The ground spans the arena from edge to edge, twice the half size of 20 in x and z; its height
  // scale of 1 does not depend on the arena.
  EXPECT_EQ(host->findObject("Ground")->transform().localScale(), glm::vec3(40.0f, 1.0f, 40.0f));
}

// A level that says nothing of an enemy's brain or of its gun's spread and
// reload leaves them as the kit's own brain and gun start: a default is
// tuned in the kit alone.
TEST_F(LevelContentTest, AnEnemyLeftAtItsDefaultsTunesLikeTheKitsOwnBrainAndGun) {
  LevelLayout layout;
  layout.enemies = {LevelLayout::Enemy{}};
  game::LevelContent::Build(*host, layout);
  engine::Ref<engine::GameObject> body = host->findObject("Enemy1");
  ASSERT_TRUE(body.exists());
  const kit::EnemyBrain& built = *body->getComponent<kit::EnemyBrain>();
  const kit::Firearm& gun = *body->getComponent<kit::CharacterDriver>()->weapons.at(0).gun();

  // The reference values come from components added to a plain object, untouched by LevelContent.
  // When the kit is retuned both sides move together, and the test fails only if the layout holds
  // a different number of its own.
  engine::Ref<engine::GameObject> bare = make("BareKitParts");
  const kit::EnemyBrain& fresh = *bare->addComponent<kit::EnemyBrain>();
  const kit::Firearm& freshGun = *bare->addComponent<kit::Firearm>();
  struct Value {
    const char* name;
    float built;
    float kit;
  };
  // Compared exactly, since both sides should be the same number with no arithmetic between. The
  // gun's damage, fire rate, range and clip size are left out, so a layout may have its own
  // defaults for them.
  for (const Value& value : {
           Value{"sightRange", built.sightRange, fresh.sightRange},
           Value{"attackRange", built.attackRange, fresh.attackRange},
           Value{"preferredDistance", built.preferredDistance, fresh.preferredDistance},
           Value{"aimErrorDegrees", built.aimErrorDegrees, fresh.aimErrorDegrees},
           Value{"burstSeconds", built.burstSeconds, fresh.burstSeconds},
           Value{"pauseSeconds", built.pauseSeconds, fresh.pauseSeconds},
           Value{"spreadDegrees", gun.spreadDegrees, freshGun.spreadDegrees},
           Value{"reloadSeconds", gun.reloadSeconds, freshGun.reloadSeconds},
       }) {
    EXPECT_EQ(value.built, value.kit) << value.name;
  }
}

// Every pool amount a level file may give fills its own kind's pool, and the
// shot sounds follow their shots (the file's member names as the level
// format documents them).
TEST_F(LevelContentTest, EachPoolAmountOfALevelFileFillsItsOwnPool) {
  using P = game::PoolingManager;
  // The pointer to member lets one loop read a different amount of the manager in each case, and
  // filled lists the kinds whose pools must take their size from that amount.
  struct Case {
    const char* member;
    std::int32_t P::*field;
    std::vector<P::Kind> filled;
  };
  // The position in this table sets the amount: entry i gets i + 1 copies, so "bullet" asks for 1,
  // "hit" for 4 and "voidBullet" for 14. As no two amounts are equal, a pool filled from the wrong
  // member has the wrong size.
  const std::vector<Case> cases = {
      {"bullet",
       &P::bulletPoolAmount,
       {P::Kind::Bullet, P::Kind::BulletSFX, P::Kind::ArrowSFX, P::Kind::HeavyBulletSFX}},
      {"footSteps", &P::footStepsPoolAmount, {P::Kind::FootStep}},
      {"landing", &P::landingPoolAmount, {P::Kind::Landing}},
      {"hit", &P::hitPoolAmount, {P::Kind::Hit}},
      {"dead", &P::deadPoolAmount, {P::Kind::Dead}},
      {"jump", &P::jumpPoolAmount, {P::Kind::Jump}},
      {"shell", &P::shellPoolAmount, {P::Kind::Shell}},
      {"effect", &P::effectPoolAmount, {P::Kind::Effect}},
      {"bloodEffect", &P::bloodEffectPoolAmount, {P::Kind::BloodEffect}},
      {"arrowBullet", &P::arrowBulletPoolAmount, {P::Kind::Arrow}},
      {"heavyBullet", &P::heavyBulletPoolAmount, {P::Kind::HeavyBullet}},
      {"energyBullet",
       &P::energyBulletPoolAmount,
       {P::Kind::EnergyBullet, P::Kind::EnergyBulletSFX, P::Kind::LaserBulletSFX,
        P::Kind::VoidBulletSFX}},
      {"laserBullet", &P::laserBulletPoolAmount, {P::Kind::LaserBullet}},
      {"voidBullet", &P::voidBulletPoolAmount, {P::Kind::VoidBullet}},
  };
  std::string pools;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    pools += (i ? ", \"" : "\"") + std::string(cases[i].member) + "\": " + std::to_string(i + 1);
  }
  // The pools text is spliced into the document, and the "}}" after it closes first the pools and
  // then the level. No file is read; "level02.json" is just the name given for the source.
  const LevelLayout layout = game::LevelFile::Parse(
      R"({"level": "Level2", "threeStarsTime": 20, "twoStarsTime": 40, "playerStart": [0, 0, -10],
          "enemies": [{"position": [0, 0, 10]}], "pools": {)" +
          pools + "}}",
      "level02.json");
  game::LevelContent::Build(*host, layout);

  auto manager = host->findObject("Pools")->getComponent<P>();
  manager->FillPool();  // as its creation does when the level comes as a scene
  std::size_t kindsFilled = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ((*manager).*c.field, static_cast<std::int32_t>(i + 1)) << c.member;
    for (P::Kind kind : c.filled) {
      EXPECT_EQ(manager->List(kind).size(), i + 1)
          << c.member << " fills kind " << static_cast<int>(kind);
      ++kindsFilled;
    }
  }
  // Two members fill four kinds and the other twelve fill one, which makes 20. A kind added to the
  // manager without an entry in the table makes the two counts differ, so it cannot go untested
  // unnoticed.
  EXPECT_EQ(kindsFilled, P::kKindCount);
}

// The distance stays at the layout's default of 0, which stands for "not given"; the builder then
// takes the arena's full width, 2 * 25 = 50.
TEST_F(LevelContentTest, WithoutARadarDistanceTheRadarReachesAcrossTheArena) {
  LevelLayout layout;
  layout.arenaHalfSize = 25.0f;
  layout.enemies = {LevelLayout::Enemy{}};
  game::LevelContent::Build(*host, layout);
  EXPECT_EQ(host->findObject("Radar")->getComponent<game::NewRadarScript>()->Distance(), 50);
}

TEST_F(LevelContentTest, ThePlayerStartsWithPistolAndRifleAndNothingInTheSpecialSlot) {
  LevelLayout layout;
  layout.enemies = {LevelLayout::Enemy{}};
  game::LevelContent::Build(*host, layout);
  auto player = host->findObject("Player")->getComponent<kit::CharacterDriver>();
  // The special slot exists from the start even though it is empty, so the list has three entries
  // and weapons[2] below may be indexed.
  ASSERT_EQ(player->weapons.size(), 3u);
  ASSERT_TRUE(player->weapons[0].gun().exists());
  ASSERT_TRUE(player->weapons[1].gun().exists());
  EXPECT_EQ(player->weapons[0].gun()->gameObject().name(), "Pistol");
  EXPECT_EQ(player->weapons[1].gun()->gameObject().name(), "Rifle");
  EXPECT_FALSE(player->weapons[2].weaponObject.exists()) << "only a rental fills it";

  // The third weapon input before any rental: the empty slot is refused and
  // the pistol stays in hand.
  host->runFor(0.5);
  // The starting point has to be certain: if the pistol were not in hand by now, finding it there
  // after the button press would prove nothing.
  ASSERT_EQ(player->gunInHand()->gameObject().name(), "Pistol");
  // The button is down for a single tick and then released, like a short press. The half second
  // after it leaves time for a wrongly accepted switch to show.
  host->input().setButton("Weapon3", true);
  host->tick();
  host->input().setButton("Weapon3", false);
  host->runFor(0.5);
  ASSERT_TRUE(player->gunInHand().exists());
  EXPECT_EQ(player->gunInHand()->gameObject().name(), "Pistol");
  // The energy gun's object is already a child of the player, but inactive. The refused press must
  // not have switched it on.
  EXPECT_FALSE(host->findObject("Player")->findChild("EnergyGun")->activeSelf());
}

}  // namespace
