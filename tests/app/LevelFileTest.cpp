// The level file reader: what it accepts, the defaults it fills in, and how
// it refuses a malformed or missing file, naming the file and the member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/content/LevelFile.h"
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
      {Minimal(R"("radar": {"distance": 10001})"), "radar.distance",
       "must be a whole number 0 ... 10000, got 10001"},
      {Minimal(R"("radar": {"distance": 3000000000})"), "radar.distance",
       "must be a whole number 0 ... 10000, got 3000000000"},
      {Minimal(R"("radar": {"distance": -1})"), "radar.distance",
       "must be a whole number 0 ... 10000, got -1"},
      {Minimal(R"("radar": {"shouldEdge": 1})"), "radar.shouldEdge", "expected true or false"},
      {Minimal("\"walls\": " + std::string(100'000, '[') + std::string(100'000, ']')),
       "nested deeper than 64 levels", "line 1"},
      {Doc({kLevel, R"("threeStarsTime": 1e400, "twoStarsTime": 40)", kStart, kEnemies}),
       "threeStarsTime", "the number 1e400 is beyond the range of a double"},
      {Minimal(R"("pools": {"bullet": -1e999})"), "pools.bullet", "beyond the range of a double"},
      {Minimal(R"("walls": [{"center": [0, 0, 0], "colour\n\u001b[31m": 1}])"),
       "walls[0].colour\\n\\x1b[31m", "unknown member"},
  };
  for (const Case& c : cases) {
    const auto file = WriteFile(dir.path() / "level03.json", c.text);
    try {
      game::LevelFile::Read(file);
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 120);
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      EXPECT_THAT(what, HasSubstr(file.string() + ": " + c.path)) << c.text.substr(0, 120);
      EXPECT_THAT(what, HasSubstr(c.problem)) << c.text.substr(0, 120);
    }
  }
}

TEST(LevelFileTest, TheRadarReachesUpToItsWidestRange) {
  TempDir dir;
  EXPECT_EQ(Read(dir, Minimal(R"("radar": {"distance": 10000})")).radar.distance, 10000);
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

}  // namespace
