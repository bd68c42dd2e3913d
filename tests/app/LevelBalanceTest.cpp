// The twelve level files: what the reader accepts and refuses, what the
// shipped files hold, how a layout's new values reach the built scene, and
// the headless bot winning every level on a fresh save.
//
// The bot's times are printed per level and seed; more seeds than the one
// CTest runs are tried with STAGESTRIKE_BALANCE_SEEDS="1,2,3,4,5".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/SceneCatalogue.h"
#include "app/Settings.h"
#include "app/content/LevelContent.h"
#include "app/content/LevelFile.h"
#include "app/content/LevelLayouts.h"
#include "level/NewRadarScript.h"
#include "level/PoolingManager.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/Firearm.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {

using game::LevelLayout;
using testing_support::TempDir;

std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

// The members every level must have, for documents that add or change others.
const std::string kLevel = R"("level": "Level3")";
const std::string kStars = R"("threeStarsTime": 20, "twoStarsTime": 40)";
const std::string kStart = R"("playerStart": [0, 0, -10])";
const std::string kEnemies = R"("enemies": [{"position": [0, 0, 10]}])";

std::string Doc(const std::vector<std::string>& members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members.size(); ++i) text += (i ? ", " : "") + members[i];
  return text + "}";
}

LevelLayout Read(const TempDir& dir, const std::string& text) {
  return game::LevelFile::Read(WriteFile(dir.path() / "level03.json", text));
}

std::string Minimal(const std::string& extra = "") {
  std::vector<std::string> members = {kLevel, kStars, kStart, kEnemies};
  if (!extra.empty()) members.push_back(extra);
  return Doc(members);
}

TEST(LevelFileTest, AMinimalFileKeepsEveryDefault) {
  TempDir dir;
  const LevelLayout read = Read(dir, Minimal());
  const LevelLayout defaults;
  EXPECT_EQ(read.level, game::Levels::Level3);
  EXPECT_FLOAT_EQ(read.threeStarsTime, 20.0f);
  EXPECT_FLOAT_EQ(read.twoStarsTime, 40.0f);
  EXPECT_EQ(read.playerStart, glm::vec3(0.0f, 0.0f, -10.0f));
  ASSERT_EQ(read.enemies.size(), 1u);
  const LevelLayout::Enemy& enemy = read.enemies[0];
  EXPECT_EQ(enemy.position, glm::vec3(0.0f, 0.0f, 10.0f));
  EXPECT_FLOAT_EQ(enemy.health, 60.0f);
  EXPECT_FLOAT_EQ(enemy.moveSpeed, 2.5f);
  EXPECT_FLOAT_EQ(enemy.gun.damage, 6.0f);
  EXPECT_FLOAT_EQ(enemy.gun.fireRate, 2.0f);
  EXPECT_EQ(enemy.gun.clipSize, 10);
  EXPECT_FLOAT_EQ(enemy.brain.sightRange, 25.0f);
  EXPECT_FLOAT_EQ(enemy.brain.aimErrorDegrees, 6.0f);
  EXPECT_EQ(read.pistolAmmo, defaults.pistolAmmo);
  EXPECT_EQ(read.rifleAmmo, defaults.rifleAmmo);
  EXPECT_FLOAT_EQ(read.arenaHalfSize, 30.0f);
  EXPECT_TRUE(read.pickups.empty());
  EXPECT_TRUE(read.walls.empty());
  EXPECT_EQ(read.pools.bullet, 20);
  EXPECT_EQ(read.pools.heavyBullet, 30);
  EXPECT_EQ(read.pools.voidBullet, 6);
  EXPECT_EQ(read.radar.distance, 0);
  EXPECT_FALSE(read.radar.shouldEdge);
  EXPECT_FLOAT_EQ(read.radar.bufferSeconds, 1.0f);
}

TEST(LevelFileTest, EnemiesTakeTheLevelsDefaultsAndOverrideThemOneMemberAtATime) {
  TempDir dir;
  const LevelLayout read =
      Read(dir, Doc({R"("level": 7)", kStars, kStart,
                     R"("enemyDefaults": {"health": 90, "gun": {"damage": 8, "fireRate": 3},
                                     "brain": {"sightRange": 30}})",
                     R"("enemies": [{"position": [1, 0, 2]},
                               {"position": [-3, 0, 4], "health": 150, "moveSpeed": 4,
                                "gun": {"damage": 12, "clipSize": 30},
                                "brain": {"aimErrorDegrees": 2}}])"}));
  EXPECT_EQ(read.level, game::Levels::Level7);
  ASSERT_EQ(read.enemies.size(), 2u);
  const LevelLayout::Enemy& plain = read.enemies[0];
  EXPECT_FLOAT_EQ(plain.health, 90.0f);
  EXPECT_FLOAT_EQ(plain.gun.damage, 8.0f);
  EXPECT_FLOAT_EQ(plain.gun.fireRate, 3.0f);
  EXPECT_FLOAT_EQ(plain.brain.sightRange, 30.0f);
  const LevelLayout::Enemy& tough = read.enemies[1];
  EXPECT_EQ(tough.position, glm::vec3(-3.0f, 0.0f, 4.0f));
  EXPECT_FLOAT_EQ(tough.health, 150.0f);
  EXPECT_FLOAT_EQ(tough.moveSpeed, 4.0f);
  EXPECT_FLOAT_EQ(tough.gun.damage, 12.0f);
  EXPECT_FLOAT_EQ(tough.gun.fireRate, 3.0f) << "kept from the defaults";
  EXPECT_EQ(tough.gun.clipSize, 30);
  EXPECT_FLOAT_EQ(tough.brain.sightRange, 30.0f) << "kept from the defaults";
  EXPECT_FLOAT_EQ(tough.brain.aimErrorDegrees, 2.0f);
}

TEST(LevelFileTest, PickupsWallsPoolsAndRadarAreRead) {
  TempDir dir;
  using Kind = LevelLayout::PickupKind;
  const LevelLayout read =
      Read(dir, Minimal(R"("arenaHalfSize": 40, "pistolAmmo": 0, "rifleAmmo": 300,
        "pickups": [{"kind": "Health", "position": [35, 0, -35], "amount": 40},
                    {"kind": "Ammo", "position": [1, 0, 1], "amount": 30, "ammoFor": "Rifle"},
                    {"kind": "Ammo", "position": [2, 0, 2], "amount": 12},
                    {"kind": "Weapon", "position": [3, 0, 3], "weapon": "LaserSniper"}],
        "walls": [{"center": [4, 0, 2]}, {"center": [-4, 0, 2], "size": [2, 4, 6]}],
        "pools": {"bullet": 36, "voidBullet": 0},
        "radar": {"distance": 45, "mapRotation": true, "shouldEdge": true, "arrowsSize": 2,
                  "bufferSeconds": 0.5})"));
  EXPECT_FLOAT_EQ(read.arenaHalfSize, 40.0f);
  EXPECT_EQ(read.pistolAmmo, 0);
  EXPECT_EQ(read.rifleAmmo, 300);
  ASSERT_EQ(read.pickups.size(), 4u);
  EXPECT_EQ(read.pickups[0].kind, Kind::Health);
  EXPECT_EQ(read.pickups[0].position, glm::vec3(35.0f, 0.0f, -35.0f));
  EXPECT_EQ(read.pickups[0].amount, 40);
  EXPECT_EQ(read.pickups[1].kind, Kind::Ammo);
  EXPECT_EQ(read.pickups[1].ammoFor, game::WeaponType::Rifle);
  EXPECT_EQ(read.pickups[2].ammoFor, game::WeaponType::Pistol) << "pistol shots by default";
  EXPECT_EQ(read.pickups[3].kind, Kind::Weapon);
  EXPECT_EQ(read.pickups[3].weapon, game::WeaponPickupType::LaserSniper);
  ASSERT_EQ(read.walls.size(), 2u);
  EXPECT_EQ(read.walls[0].size, LevelLayout::Wall{}.size);
  EXPECT_EQ(read.walls[1].size, glm::vec3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(read.pools.bullet, 36);
  EXPECT_EQ(read.pools.voidBullet, 0);
  EXPECT_EQ(read.pools.hit, 10);
  EXPECT_EQ(read.radar.distance, 45);
  EXPECT_TRUE(read.radar.mapRotation);
  EXPECT_TRUE(read.radar.shouldEdge);
  EXPECT_FLOAT_EQ(read.radar.arrowsSize, 2.0f);
  EXPECT_FLOAT_EQ(read.radar.bufferSeconds, 0.5f);
}

TEST(LevelFileTest, AMalformedFileIsRefusedNamingTheFileTheMemberAndTheProblem) {
  TempDir dir;
  struct Case {
    std::string text;
    const char* path;
    const char* problem;
  };
  const std::string pickup = R"("pickups": [{"kind": "Ammo", "position": [1, 0, 1], "amount": 5},)";
  const Case cases[] = {
      {"{\"level\": ", "not valid JSON", "line 1"},
      {"[1, 2]", "the document", "expected an object"},
      {Doc({kStars, kStart, kEnemies}), "level", "missing"},
      {Doc({R"("level": "Level13")", kStars, kStart, kEnemies}), "level", "\"Level13\""},
      {Doc({R"("level": "None")", kStars, kStart, kEnemies}), "level",
       "\"Level1\" ... \"Level12\""},
      {Doc({R"("level": 0)", kStars, kStart, kEnemies}), "level", "1 ... 12"},
      {Doc({kLevel, R"("twoStarsTime": 40)", kStart, kEnemies}), "threeStarsTime", "missing"},
      {Doc({kLevel, R"("threeStarsTime": 0, "twoStarsTime": 40)", kStart, kEnemies}),
       "threeStarsTime", "must be above 0"},
      {Doc({kLevel, R"("threeStarsTime": 40, "twoStarsTime": 40)", kStart, kEnemies}),
       "twoStarsTime", "must be above threeStarsTime (40)"},
      {Doc({kLevel, R"("threeStarsTime": "fast", "twoStarsTime": 40)", kStart, kEnemies}),
       "threeStarsTime", "expected a number"},
      {Doc({kLevel, kStars, kEnemies}), "playerStart", "missing"},
      {Doc({kLevel, kStars, R"("playerStart": [0, 0])", kEnemies}), "playerStart",
       "expected three numbers [x, y, z]"},
      {Doc({kLevel, kStars, R"("playerStart": [0, 0, 30])", kEnemies}), "playerStart",
       "outside the arena"},
      {Doc({kLevel, kStars, kStart}), "enemies", "missing"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [])"}), "enemies", "at least one enemy"},
      {Doc({kLevel, kStars, kStart, R"("enemies": {"position": [0, 0, 1]})"}), "enemies",
       "expected an array"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1]}, {"position": [0, 0, 2]},
                           {"position": [0, "z", 3]}])"}),
       "enemies[2].position", "expected three numbers [x, y, z]"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"health": 80}])"}), "enemies[0].position",
       "missing"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [0, 0, 1], "health": 0}])"}),
       "enemies[0].health", "must be above 0"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [0, 0, 1], "helth": 80}])"}),
       "enemies[0].helth", "unknown member"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1], "gun": {"clipSize": 2.5}}])"}),
       "enemies[0].gun.clipSize", "whole number"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1], "gun": {"fireRate": 0}}])"}),
       "enemies[0].gun.fireRate", "must be above 0"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1], "brain": {"sight": 3}}])"}),
       "enemies[0].brain.sight", "unknown member"},
      {Minimal(R"("enemyDefaults": {"position": [0, 0, 1]})"), "enemyDefaults.position",
       "unknown member"},
      {Minimal(R"("enemyDefaults": {"gun": {"damage": -1}})"), "enemyDefaults.gun.damage",
       "must be at least 0"},
      {Minimal(R"("pistolAmmo": -1)"), "pistolAmmo", "at least 0"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [-30, 0, 0]}])"}),
       "enemies[0].position", "lies outside the arena (x and z within ±30)"},
      {Minimal(R"("arenaHalfSize": 0.5)"), "arenaHalfSize", "at least 1"},
      {Minimal(R"("stars": 3)"), "stars", "unknown member"},
      {Minimal(pickup + R"({"kind": "health", "position": [0, 0, 0], "amount": 5}])"),
       "pickups[1].kind", "\"health\" is none of \"Health\", \"Ammo\", \"Weapon\""},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 0]}])"), "pickups[1].amount",
       "missing"},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 0], "amount": -5}])"),
       "pickups[1].amount", "at least 0"},
      {Minimal(pickup + R"({"kind": "Ammo", "position": [0, 0, 0], "amount": 5,
                            "ammoFor": "EnergyGun"}])"),
       "pickups[1].ammoFor", "is none of \"Pistol\", \"Rifle\""},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 0], "amount": 5,
                            "ammoFor": "Rifle"}])"),
       "pickups[1].ammoFor", "only \"Ammo\" pickups have this member"},
      {Minimal(pickup + R"({"kind": "Weapon", "position": [0, 0, 0]}])"), "pickups[1].weapon",
       "missing"},
      {Minimal(pickup + R"({"kind": "Weapon", "position": [0, 0, 0], "weapon": "Voidgun"}])"),
       "pickups[1].weapon", "is none of \"EnergyGun\", \"VoidGun\", \"LaserSniper\""},
      {Minimal(pickup + R"({"kind": "Weapon", "position": [0, 0, 0], "weapon": "VoidGun",
                            "amount": 3}])"),
       "pickups[1].amount", "no amount"},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 99], "amount": 5}])"),
       "pickups[1].position", "outside the arena"},
      {Minimal(R"("walls": [{"center": [0, 0, 0], "size": [1, 0, 1]}])"), "walls[0].size",
       "above 0"},
      {Minimal(R"("walls": [{"centre": [0, 0, 0]}])"), "walls[0].centre", "unknown member"},
      {Minimal(R"("pools": {"bullet": -2})"), "pools.bullet", "at least 0"},
      {Minimal(R"("pools": {"bullets": 2})"), "pools.bullets", "unknown member"},
      {Minimal(R"("radar": {"distance": 1.5})"), "radar.distance", "whole number"},
      {Minimal(R"("radar": {"shouldEdge": 1})"), "radar.shouldEdge", "expected true or false"},
  };
  for (const Case& c : cases) {
    const auto file = WriteFile(dir.path() / "level03.json", c.text);
    try {
      game::LevelFile::Read(file);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      EXPECT_THAT(what, HasSubstr(file.string() + ": " + c.path)) << c.text;
      EXPECT_THAT(what, HasSubstr(c.problem)) << c.text;
    }
  }
}

TEST(LevelFileTest, AMissingFileIsRefusedNamingIt) {
  TempDir dir;
  try {
    game::LevelFile::Read(dir.path() / "level05.json");
    ADD_FAILURE() << "read a file that is not there";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr((dir.path() / "level05.json").string()));
  }
}

// A folder holding the twelve shipped files, one of which the test may spoil.
class LevelFolder {
 public:
  LevelFolder() {
    for (game::Levels level : game::kAllLevels) {
      std::filesystem::copy_file(game::LevelLayouts::FileOf(level),
                                 game::LevelLayouts::FileOf(level, dir_.path()));
    }
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

TEST(LevelLayoutsTest, AFileNamingAnotherLevelOrMalformedStopsTheCatalogue) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"level": "Level4", "threeStarsTime": 20, "twoStarsTime": 40,
           "playerStart": [0, 0, 0], "enemies": [{"position": [0, 0, 5]}]})",
       "level: names Level4, but this is the file of Level5"},
      {R"({"level": "Level5", "threeStarsTime": 20, "twoStarsTime": 40,
           "playerStart": [0, 0, 0], "enemies": [{"position": [0, 0, 5]}], "walls": [{}]})",
       "walls[0].center: missing"},
  };
  for (const Case& c : cases) {
    LevelFolder folder;
    const auto file = game::LevelLayouts::FileOf(game::Levels::Level5, folder.path());
    WriteFile(file, c.text);
    engine::Engine host(engine::EngineConfig{});
    try {
      game::SceneCatalogue::Register(host, folder.path());
      ADD_FAILURE() << "registered with a broken " << file;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(file.string() + ": " + c.problem));
    }
  }
  LevelFolder intact;
  std::filesystem::remove(game::LevelLayouts::FileOf(game::Levels::Level12, intact.path()));
  engine::Engine host(engine::EngineConfig{});
  EXPECT_THROW(game::SceneCatalogue::Register(host, intact.path()), std::runtime_error)
      << "a missing level file stops start-up too";
}

TEST(LevelLayoutsTest, TheCatalogueBuildsTheMenuAndAllTwelveLevelsInPlayOrder) {
  engine::Engine host(engine::EngineConfig{});
  game::SceneCatalogue::Register(host);
  ASSERT_EQ(host.scenes().sceneCountInBuild(), 15);
  EXPECT_EQ(host.scenes().nameOfBuildIndex(0), "menu");
  // The level select and the tutorial come between the menu and the levels.
  const int firstLevel = host.scenes().buildIndexOf("Level1");
  ASSERT_EQ(firstLevel, 3);
  for (std::size_t i = 0; i < game::kAllLevels.size(); ++i) {
    EXPECT_EQ(host.scenes().nameOfBuildIndex(static_cast<int>(i) + firstLevel),
              game::LevelName(game::kAllLevels[i]));
  }
  EXPECT_EQ(game::LevelLayouts::For(game::Levels::None), std::nullopt);
}

TEST(LevelLayoutsTest, TheFirstLevelIsTheFirstStageAsItWasBuiltBefore) {
  const LevelLayout first = *game::LevelLayouts::For(game::Levels::Level1);
  using Kind = LevelLayout::PickupKind;
  EXPECT_EQ(first.level, game::Levels::Level1);
  EXPECT_EQ(first.playerStart, glm::vec3(0.0f, 0.0f, -12.0f));
  EXPECT_EQ(first.pistolAmmo, 24);
  EXPECT_EQ(first.rifleAmmo, 150);
  EXPECT_FLOAT_EQ(first.arenaHalfSize, 30.0f);
  ASSERT_EQ(first.enemies.size(), 3u);
  const glm::vec3 enemyAt[] = {{0, 0, 10}, {9, 0, 12}, {-9, 0, 12}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.enemies[i].position, enemyAt[i]);
    EXPECT_FLOAT_EQ(first.enemies[i].health, 60.0f);
    EXPECT_FLOAT_EQ(first.enemies[i].gun.damage, 6.0f);
    EXPECT_FLOAT_EQ(first.enemies[i].gun.fireRate, 2.0f);
  }
  ASSERT_EQ(first.pickups.size(), 3u);
  EXPECT_EQ(first.pickups[0].kind, Kind::Health);
  EXPECT_EQ(first.pickups[0].amount, 25);
  EXPECT_EQ(first.pickups[1].kind, Kind::Ammo);
  EXPECT_EQ(first.pickups[1].amount, 24);
  EXPECT_EQ(first.pickups[1].ammoFor, game::WeaponType::Pistol);
  EXPECT_EQ(first.pickups[2].kind, Kind::Weapon);
  EXPECT_EQ(first.pickups[2].weapon, game::WeaponPickupType::VoidGun);
  ASSERT_EQ(first.walls.size(), 1u);
  EXPECT_EQ(first.walls[0].center, glm::vec3(4.0f, 0.0f, 2.0f));
  EXPECT_EQ(first.walls[0].size, glm::vec3(1.5f, 3.0f, 1.5f));
}

// What makes a level harder for the player, summed over its enemies.
struct Threat {
  std::size_t enemies = 0;
  float health = 0.0f;  // every enemy's health
  float fire = 0.0f;    // damage per second of every enemy's gun
  std::size_t walls = 0;
};

Threat ThreatOf(const LevelLayout& layout) {
  Threat threat;
  threat.enemies = layout.enemies.size();
  for (const LevelLayout::Enemy& enemy : layout.enemies) {
    threat.health += enemy.health;
    threat.fire += enemy.gun.damage * enemy.gun.fireRate;
  }
  threat.walls = layout.walls.size();
  return threat;
}

TEST(LevelLayoutsTest, EachLevelIsAtLeastAsHardAsTheOneBeforeAndOffersPickups) {
  using Kind = LevelLayout::PickupKind;
  Threat before;
  for (std::size_t i = 0; i < game::kAllLevels.size(); ++i) {
    const game::Levels level = game::kAllLevels[i];
    SCOPED_TRACE(game::LevelName(level));
    const LevelLayout layout = *game::LevelLayouts::For(level);
    const Threat threat = ThreatOf(layout);
    EXPECT_GE(threat.enemies, before.enemies);
    EXPECT_GT(threat.health, before.health) << "more health to shoot through";
    EXPECT_GE(threat.fire, before.fire);
    EXPECT_GE(threat.walls, before.walls);
    before = threat;
    const auto has = [&](Kind kind, auto&& also) {
      return std::any_of(layout.pickups.begin(), layout.pickups.end(),
                         [&](const LevelLayout::Pickup& p) { return p.kind == kind && also(p); });
    };
    const auto any = [](const LevelLayout::Pickup&) { return true; };
    EXPECT_TRUE(has(Kind::Health, any));
    EXPECT_TRUE(has(Kind::Ammo, any));
    if (i >= 3) {
      EXPECT_TRUE(has(Kind::Weapon, any)) << "later levels offer a special weapon";
      EXPECT_TRUE(has(Kind::Ammo, [](const LevelLayout::Pickup& p) {
        return p.ammoFor == game::WeaponType::Rifle;
      }));
    }
  }
  const Threat first = ThreatOf(*game::LevelLayouts::For(game::Levels::Level1));
  EXPECT_GE(before.enemies, first.enemies * 2) << "the last level is far harder than the first";
  EXPECT_GT(before.fire, first.fire * 1.5f);
}

TEST(LevelLayoutsTest, EverySpecialWeaponIsOfferedSomewhere) {
  std::vector<game::WeaponPickupType> offered;
  for (game::Levels level : game::kAllLevels) {
    const LevelLayout layout = *game::LevelLayouts::For(level);
    for (const LevelLayout::Pickup& p : layout.pickups) {
      if (p.kind == LevelLayout::PickupKind::Weapon) offered.push_back(p.weapon);
    }
  }
  for (auto weapon : {game::WeaponPickupType::EnergyGun, game::WeaponPickupType::VoidGun,
                      game::WeaponPickupType::LaserSniper}) {
    EXPECT_NE(std::find(offered.begin(), offered.end(), weapon), offered.end())
        << static_cast<int>(weapon);
  }
}

class LevelContentTest : public testing_support::EngineTest {};

TEST_F(LevelContentTest, TheLayoutsEnemyGunsBrainsPoolsAndRadarReachTheScene) {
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
  layout.pools.bullet = 33;
  layout.pools.hit = 3;
  layout.radar = {.distance = 44,
                  .mapRotation = true,
                  .shouldEdge = true,
                  .arrowsSize = 1.5f,
                  .bufferSeconds = 0.25f};
  game::LevelContent::Build(*host, layout);

  engine::Ref<engine::GameObject> body = host->findObject("Enemy1");
  ASSERT_TRUE(body.exists());
  EXPECT_FLOAT_EQ(body->getComponent<kit::CharacterVitality>()->maxHealth, 140.0f);
  EXPECT_FLOAT_EQ(body->getComponent<kit::CharacterDriver>()->moveSpeed, 3.5f);
  auto gun = body->getComponent<kit::CharacterDriver>()->weapons.at(0).gun();
  ASSERT_TRUE(gun.exists());
  EXPECT_FLOAT_EQ(gun->damage, 11.0f);
  EXPECT_FLOAT_EQ(gun->fireRate, 2.75f);
  EXPECT_FLOAT_EQ(gun->range, 33.0f);
  EXPECT_EQ(gun->clipSize, 25);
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
  EXPECT_EQ(radar->Distance(), 44);
  EXPECT_TRUE(radar->mapRotation);
  EXPECT_TRUE(radar->shouldEdge);
  EXPECT_FLOAT_EQ(radar->arrowsSize, 1.5f);
  EXPECT_FLOAT_EQ(radar->radarBufferTime, 0.25f);
  EXPECT_EQ(host->findObject("Ground")->transform().localScale(), glm::vec3(40.0f, 1.0f, 40.0f));
}

TEST_F(LevelContentTest, WithoutARadarDistanceTheRadarReachesAcrossTheArena) {
  LevelLayout layout;
  layout.arenaHalfSize = 25.0f;
  layout.enemies = {LevelLayout::Enemy{}};
  game::LevelContent::Build(*host, layout);
  EXPECT_EQ(host->findObject("Radar")->getComponent<game::NewRadarScript>()->Distance(), 50);
}

std::string Fixed(float value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// The seeds the bot fights with: "1" unless STAGESTRIKE_BALANCE_SEEDS lists more.
std::vector<std::uint32_t> BalanceSeeds() {
  std::vector<std::uint32_t> seeds;
  const char* listed = std::getenv("STAGESTRIKE_BALANCE_SEEDS");
  std::stringstream in(listed != nullptr ? listed : "1");
  std::string item;
  while (std::getline(in, item, ',')) seeds.push_back(static_cast<std::uint32_t>(std::stoul(item)));
  return seeds;
}

TEST(LevelBalanceTest, TheBotWinsEveryLevelOnAFreshSaveWithinTheTwoStarTime) {
  const std::vector<std::uint32_t> seeds = BalanceSeeds();
  std::ostringstream table;
  table << "level    three   two   bot time per seed (player health left)\n";
  for (game::Levels level : game::kAllLevels) {
    const LevelLayout layout = *game::LevelLayouts::For(level);
    table << std::left << std::setw(8) << game::LevelName(level) << std::right << std::setw(6)
          << Fixed(layout.threeStarsTime, 0) << std::setw(6) << Fixed(layout.twoStarsTime, 0)
          << "  ";
    for (std::uint32_t seed : seeds) {
      SCOPED_TRACE(game::LevelName(level) + " seed " + std::to_string(seed));
      TempDir dir;
      game::Settings settings;
      settings.saveFile = dir.path() / "player.db";
      settings.engine.randomSeed = seed;
      settings.ads.initDelaySeconds = 0.0;
      settings.ads.loadLatencySeconds = 0.0;
      std::ostringstream out;
      game::GameRunner runner(settings);
      runner.RunHeadless(2, out);
      const game::GameRunner::LevelRun run = runner.PlayLevel(level, 240.0, out);
      table << std::setw(7) << Fixed(run.clearSeconds, 2) << (run.won ? " " : "!") << "("
            << std::setw(3) << Fixed(run.playerHealth, 0) << " hp)";
      EXPECT_TRUE(run.won) << out.str();
      EXPECT_GT(run.clearSeconds, 0.0f);
      EXPECT_LT(run.clearSeconds, layout.twoStarsTime) << "the bot is a decent player";
      EXPECT_GT(run.playerHealth, 0.0f);
      EXPECT_EQ(runner.errorCount(), 0) << out.str();
    }
    table << "\n";
  }
  std::cout << table.str();
}

}  // namespace
