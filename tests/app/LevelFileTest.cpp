// The level file reader: what it accepts, the defaults it fills in, and how
// it refuses a malformed or missing file, naming the file and the member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/content/LevelFile.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {

using game::LevelLayout;
using testing_support::TempDir;

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is handed to a reader. Opening it truncates an existing file, which lets the tests below
// write one case after another under the same name.
std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

// The members every level must have, for documents that add or change others.
const std::string kLevel = R"("level": "Level3")";
// The fragments have no braces of their own, and one string may hold several members. The two
// times satisfy the rule that twoStarsTime lies above threeStarsTime.
const std::string kStars = R"("threeStarsTime": 20, "twoStarsTime": 40)";
// Together with the enemy at z = 10 this makes a level that can be won: they stand 20 m apart,
// less than the 50 m the player's guns reach, and both lie inside the default arena of ±30.
const std::string kStart = R"("playerStart": [0, 0, -10])";
const std::string kEnemies = R"("enemies": [{"position": [0, 0, 10]}])";

// Joins the fragments with commas inside one pair of braces and checks nothing, so a test can
// leave out a member, give one twice or pass broken text. An empty list gives "{}".
std::string Doc(const std::vector<std::string>& members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members.size(); ++i) text += (i ? ", " : "") + members[i];
  return text + "}";
}

// The name level03.json is the same whatever the text says. A test below reads Level7 from it, so
// the reader does not demand that the name and the level agree.
LevelLayout Read(const TempDir& dir, const std::string& text) {
  return game::LevelFile::Read(WriteFile(dir.path() / "level03.json", text));
}

// The extra text may hold several members separated by commas. When it is empty no fragment is
// added, since an empty one would leave a trailing comma and make the JSON invalid.
std::string Minimal(const std::string& extra = "") {
  std::vector<std::string> members = {kLevel, kStars, kStart, kEnemies};
  if (!extra.empty()) members.push_back(extra);
  return Doc(members);
}

TEST(LevelFileTest, AMinimalFileKeepsEveryDefault) {
  TempDir dir;
  const LevelLayout read = Read(dir, Minimal());
  // The ammo is compared with a fresh layout, so its defaults can be retuned without touching this
  // test. The literal numbers in the other checks pin their defaults, and a change to one of those
  // has to be made here as well.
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
  // Zero means that no distance was given; the reader leaves it so, and the arena's width is put
  // in its place when the level is built.
  EXPECT_EQ(read.radar.distance, 0);
  EXPECT_FALSE(read.radar.shouldEdge);
  EXPECT_FLOAT_EQ(read.radar.bufferSeconds, 1.0f);
}

TEST(LevelFileTest, EnemiesTakeTheLevelsDefaultsAndOverrideThemOneMemberAtATime) {
  TempDir dir;
  // The level is given as the number 7 here, where the other documents use a name such as
  // "Level3"; both forms are accepted. The first enemy gives nothing but a position, so whatever
  // else it has comes from enemyDefaults or from the layout itself.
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
  // Overriding works inside gun and brain too. This enemy's gun gives damage 12 and clip size 30
  // but no fire rate, and must keep the level's 3; if its gun object replaced the defaults as a
  // whole, the rate would fall back to the layout's 2.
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
  // The first pickup lies at 35 and -35, outside the default arena of ±30 but inside the ±40 given
  // here, so the document is accepted only if positions are checked against the level's own arena
  // size.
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
  // The first wall gives no size and keeps the default, which is taken from a fresh Wall so that
  // the number is not repeated here.
  EXPECT_EQ(read.walls[0].size, LevelLayout::Wall{}.size);
  EXPECT_EQ(read.walls[1].size, glm::vec3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(read.pools.bullet, 36);
  // A given 0 is a real amount and must not be taken for a missing member, which would bring back
  // the default of 6. The hit pool on the next line is the opposite case: it is not named and
  // keeps its 10.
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
  // The path is what must come right after the file's name in the message, usually the member but
  // for broken text a phrase such as "not valid JSON". The problem may stand anywhere in the
  // message.
  struct Case {
    std::string text;
    const char* path;
    std::string problem;
  };
  // Opens the array with one valid pickup and leaves it open; a case adds the faulty pickup and
  // the closing bracket. The fault is therefore at pickups[1], which shows that the message counts
  // elements from 0 and does not just name the first.
  const std::string pickup = R"("pickups": [{"kind": "Ammo", "position": [1, 0, 1], "amount": 5},)";
  // The name the level after the last would have, and the levels there are.
  const std::string pastTheLast = "\"Level" + std::to_string(game::kLevelCount + 1) + "\"";
  // Built from the list of levels, as is the name past the last, so that adding a level does not
  // break the cases that quote the range.
  const std::string theLevels =
      "\"Level1\" ... \"" + game::LevelName(game::kAllLevels.back()) + "\"";
  // Some limits are sharper than they look. Equal star times are refused, as 40 is not above 40,
  // and so is a position exactly on the arena's side, such as z = 30. The distance 3000000000 does
  // not fit 32 bits and must be quoted unchanged. Control characters in a member's name appear
  // escaped in the message. The text with a NUL is built with its length of 16, because a string
  // made from the bare literal would end at the NUL and lose the trailing content.
  const Case cases[] = {
      {"{\"level\": ", "not valid JSON", "line 1"},
      {"[1, 2]", "the document", "expected an object"},
      {Doc({kStars, kStart, kEnemies}), "level", "missing"},
      {Doc({"\"level\": " + pastTheLast, kStars, kStart, kEnemies}), "level",
       theLevels + ", got " + pastTheLast},
      {Doc({R"("level": "None")", kStars, kStart, kEnemies}), "level", theLevels},
      {Doc({R"("level": 0)", kStars, kStart, kEnemies}), "level",
       "1 ... " + std::to_string(game::kLevelCount)},
      {Doc({kLevel, R"("twoStarsTime": 40)", kStart, kEnemies}), "threeStarsTime", "missing"},
      {Doc({kLevel, R"("threeStarsTime": 0, "twoStarsTime": 40)", kStart, kEnemies}),
       "threeStarsTime", "must be a number 1 ... 3600, got 0"},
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
       "enemies[0].health", "must be a number 1 ... 100000, got 0"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [0, 0, 1], "helth": 80}])"}),
       "enemies[0].helth", "unknown member"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1], "gun": {"clipSize": 2.5}}])"}),
       "enemies[0].gun.clipSize", "whole number"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1], "gun": {"fireRate": 0}}])"}),
       "enemies[0].gun.fireRate", "must be a number 0.1 ... 50, got 0"},
      {Doc({kLevel, kStars, kStart,
            R"("enemies": [{"position": [0, 0, 1], "brain": {"sight": 3}}])"}),
       "enemies[0].brain.sight", "unknown member"},
      {Minimal(R"("enemyDefaults": {"position": [0, 0, 1]})"), "enemyDefaults.position",
       "unknown member"},
      {Minimal(R"("enemyDefaults": {"gun": {"damage": -1}})"), "enemyDefaults.gun.damage",
       "must be a number 0 ... 10000, got -1"},
      {Minimal(R"("pistolAmmo": -1)"), "pistolAmmo", "must be a whole number 0 ... 10000, got -1"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [-30, 0, 0]}])"}),
       "enemies[0].position",
       "lies outside the arena (x and z within ±30, y 0 ... 30), got [-30, 0, 0]"},
      {Minimal(R"("arenaHalfSize": 0.5)"), "arenaHalfSize", "must be a number 5 ... 500, got 0.5"},
      {Minimal(R"("stars": 3)"), "stars", "unknown member"},
      {Minimal(pickup + R"({"kind": "health", "position": [0, 0, 0], "amount": 5}])"),
       "pickups[1].kind", "\"health\" is none of \"Health\", \"Ammo\", \"Weapon\""},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 0]}])"), "pickups[1].amount",
       "missing"},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 0], "amount": -5}])"),
       "pickups[1].amount", "must be a whole number 0 ... 10000, got -5"},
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
      {Minimal(pickup + R"({"kind": "Weapon", "position": [0, 0, 0], "weapon": "None"}])"),
       "pickups[1].weapon", "\"None\" is none of \"EnergyGun\", \"VoidGun\", \"LaserSniper\""},
      {Minimal(pickup + R"({"kind": "Weapon", "position": [0, 0, 0], "weapon": "VoidGun",
                            "amount": 3}])"),
       "pickups[1].amount", "a \"Weapon\" pickup has no amount"},
      {Minimal(pickup + R"({"kind": "Health", "position": [0, 0, 99], "amount": 5}])"),
       "pickups[1].position", "outside the arena"},
      {Minimal(R"("walls": [{"center": [0, 0, 0], "size": [1, 0, 1]}])"), "walls[0].size",
       "every side must be 0.1 ... 60 (the arena's width), got [1, 0, 1]"},
      {Minimal(R"("walls": [{"centre": [0, 0, 0]}])"), "walls[0].centre", "unknown member"},
      {Minimal(R"("pools": {"bullet": -2})"), "pools.bullet",
       "must be a whole number 0 ... 500, got -2"},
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
      // The library would stop reading at a NUL, or keep only the last of
      // two members of one name: what follows, or the first, goes unchecked.
      {Minimal() + std::string("\0{\"enemies\": []}", 16), "not valid JSON",
       "trailing content after the document at line 1"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [0, 0, 10]}])",
            "\n  \"enemies\": [{\"position\": [0, 0, 99]}]"}),
       "enemies", "given twice, on line 1 and on line 2"},
      {Minimal(R"("enemyDefaults": {"brain": {"sightRange": 5,
                                               "sightRange": 1e9}})"),
       "enemyDefaults.brain.sightRange", "given twice, on line 1 and on line 2"},
  };
  // The cases write to one file in turn, which works because each is read before the next is
  // written.
  for (const Case& c : cases) {
    const auto file = WriteFile(dir.path() / "level03.json", c.text);
    try {
      game::LevelFile::Read(file);
      // Reached only when the reader accepted the text. It is cut to 120 characters since one case
      // holds 200,000 brackets, which would flood the log.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 120);
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      // The file, the place and the problem must be in one message. An exception that is not a
      // std::runtime_error passes this handler and is reported by the test framework as a failure
      // of the whole test.
      EXPECT_THAT(what, HasSubstr(file.string() + ": " + c.path)) << c.text.substr(0, 120);
      EXPECT_THAT(what, HasSubstr(c.problem)) << c.text.substr(0, 120);
    }
  }
}

// A number the game could not use is refused with the range it must lie
// in: beyond a float, beyond what the physics can follow, so high that a
// level cannot be won, or so many objects that it cannot be loaded.
TEST(LevelFileTest, ANumberOutsideItsRangeIsRefusedStatingTheRange) {
  TempDir dir;
  struct Case {
    std::string text;
    const char* path;
    const char* problem;
  };
  // Puts the members under test after a valid position in a single enemy, so that the position
  // cannot be the reason for the refusal and the path begins with enemies[0].
  const auto enemy = [](const std::string& members) {
    return Doc(
        {kLevel, kStars, kStart, R"("enemies": [{"position": [0, 0, 1], )" + members + "}]"});
  };
  // Writes the same element count times as a JSON array, which is enough to test the limits on how
  // many a level may hold: 101 is one more than allowed.
  const auto many = [](const std::string& element, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + element;
    return "[" + list + "]";
  };
  // Many cases lie just past a limit, such as 51 for a speed of at most 50; others are far beyond
  // it. 1e39 fits a double but not a float, so its message can say "got 1e+39" only if the range
  // is checked before the value is narrowed. The case for all pools names each of them, because
  // one left out would add its default to the sum: 4 * 500 + 1 = 2001, one over the limit. That
  // sum counts an amount once, even where several kinds take their size from it.
  const Case cases[] = {
      {enemy(R"("health": 1e39)"), "enemies[0].health", "must be a number 1 ... 100000, got 1e+39"},
      {enemy(R"("health": 100001)"), "enemies[0].health", "1 ... 100000"},
      {enemy(R"("moveSpeed": 51)"), "enemies[0].moveSpeed", "must be a number 0 ... 50"},
      {enemy(R"("moveSpeed": -0.5)"), "enemies[0].moveSpeed", "must be a number 0 ... 50"},
      {enemy(R"("gun": {"damage": 3.5e38})"), "enemies[0].gun.damage", "0 ... 10000"},
      {enemy(R"("gun": {"fireRate": 1e6})"), "enemies[0].gun.fireRate", "0.1 ... 50"},
      {enemy(R"("gun": {"range": 0.5})"), "enemies[0].gun.range", "1 ... 1000"},
      {enemy(R"("gun": {"clipSize": 1000000000})"), "enemies[0].gun.clipSize",
       "must be a whole number 1 ... 1000, got 1000000000"},
      {enemy(R"("gun": {"spreadDegrees": 91})"), "enemies[0].gun.spreadDegrees", "0 ... 90"},
      {enemy(R"("gun": {"reloadSeconds": 61})"), "enemies[0].gun.reloadSeconds", "0 ... 60"},
      {enemy(R"("brain": {"sightRange": 1e300})"), "enemies[0].brain.sightRange", "0 ... 1000"},
      {enemy(R"("brain": {"attackRange": 1001})"), "enemies[0].brain.attackRange", "0 ... 1000"},
      {enemy(R"("brain": {"preferredDistance": -1})"), "enemies[0].brain.preferredDistance",
       "0 ... 1000"},
      {enemy(R"("brain": {"aimErrorDegrees": 180})"), "enemies[0].brain.aimErrorDegrees",
       "0 ... 90"},
      {enemy(R"("brain": {"burstSeconds": 0.01})"), "enemies[0].brain.burstSeconds", "0.05 ... 60"},
      {enemy(R"("brain": {"pauseSeconds": 1e9})"), "enemies[0].brain.pauseSeconds", "0 ... 60"},
      {Doc({kLevel, R"("threeStarsTime": 20, "twoStarsTime": 3601)", kStart, kEnemies}),
       "twoStarsTime", "must be a number 1 ... 3600, got 3601"},
      {Doc({kLevel, R"("threeStarsTime": 1e39, "twoStarsTime": 1e40)", kStart, kEnemies}),
       "threeStarsTime", "1 ... 3600"},
      {Minimal(R"("arenaHalfSize": 501)"), "arenaHalfSize", "must be a number 5 ... 500, got 501"},
      {Minimal(R"("rifleAmmo": 10001)"), "rifleAmmo", "must be a whole number 0 ... 10000"},
      {Doc({kLevel, kStars, R"("playerStart": [1e308, 0, 0])", kEnemies}), "playerStart",
       "every number must lie within ±1000000, got [1e+308, 0, 0]"},
      {Doc({kLevel, kStars, R"("playerStart": [0, 1e308, 0])", kEnemies}), "playerStart",
       "every number must lie within ±1000000"},
      {Doc({kLevel, kStars, R"("playerStart": [0, 31, 0])", kEnemies}), "playerStart",
       "lies outside the arena (x and z within ±30, y 0 ... 30), got [0, 31, 0]"},
      {Doc({kLevel, kStars, kStart, R"("enemies": [{"position": [0, -1, 0]}])"}),
       "enemies[0].position", "lies outside the arena"},
      {Minimal(R"("pickups": [{"kind": "Health", "position": [0, 1e20, 0], "amount": 5}])"),
       "pickups[0].position", "every number must lie within"},
      {Minimal(R"("pickups": [{"kind": "Ammo", "position": [0, 0, 0], "amount": 1000000000}])"),
       "pickups[0].amount", "must be a whole number 0 ... 10000, got 1000000000"},
      {Minimal(R"("walls": [{"center": [0, 40, 0]}])"), "walls[0].center",
       "lies outside the arena"},
      {Minimal(R"("walls": [{"center": [0, 0, 0], "size": [1, 1e-40, 1]}])"), "walls[0].size",
       "every side must be 0.1 ... 60"},
      {Minimal(R"("walls": [{"center": [0, 0, 0], "size": [61, 3, 1]}])"), "walls[0].size",
       "every side must be 0.1 ... 60"},
      {Minimal(R"("pools": {"bullet": 10000000})"), "pools.bullet",
       "must be a whole number 0 ... 500, got 10000000"},
      {Minimal(
           R"("pools": {"bullet": 500, "shell": 500, "effect": 500, "hit": 500, "footSteps": 1, "landing": 0, "dead": 0, "jump": 0, "bloodEffect": 0,
              "arrowBullet": 0, "heavyBullet": 0, "energyBullet": 0, "laserBullet": 0,
              "voidBullet": 0})"),
       "pools", "every pool together makes at most 2000 copies, got 2001"},
      {Minimal(R"("radar": {"arrowsSize": 11})"), "radar.arrowsSize", "0.1 ... 10"},
      {Minimal(R"("radar": {"bufferSeconds": 1e39})"), "radar.bufferSeconds", "0 ... 60"},
      {Doc({kLevel, kStars, kStart, "\"enemies\": " + many(R"({"position": [0, 0, 1]})", 101)}),
       "enemies", "a level holds at most 100, got 101"},
      {Minimal("\"pickups\": " +
               many(R"({"kind": "Health", "position": [0, 0, 0], "amount": 1})", 101)),
       "pickups", "a level holds at most 100, got 101"},
      {Minimal("\"walls\": " + many(R"({"center": [0, 0, 0]})", 101)), "walls",
       "a level holds at most 100, got 101"},
  };
  for (const Case& c : cases) {
    const auto file = WriteFile(dir.path() / "level03.json", c.text);
    try {
      game::LevelFile::Read(file);
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 160);
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      // The ": " after the path requires the path to end there. Without it "enemies[0].gun" would
      // also match a message about "enemies[0].gun.range".
      EXPECT_THAT(what, HasSubstr(file.string() + ": " + c.path + ": ")) << c.text.substr(0, 160);
      EXPECT_THAT(what, HasSubstr(c.problem)) << c.text.substr(0, 160);
    }
  }
}

// Both ends of every range are a level's to use.
TEST(LevelFileTest, EveryRangeTakesBothOfItsEnds) {
  TempDir dir;
  const auto many = [](const std::string& element, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + element;
    return "[" + list + "]";
  };
  // The values sit on their upper limits, and the limits that depend on others are met exactly:
  // the pools add up to 4 * 500 = 2000 and a wall's side of 1000 is the width of an arena with
  // half size 500. The player's x and z stop at 499.9 because a position on the side itself is
  // refused, while a height of 500 is allowed. The enemies stand about 28 m from the start along
  // the ground, inside the 50 m; with the height counted they would be out of reach.
  const LevelLayout highest = Read(
      dir,
      Doc({kLevel, R"("threeStarsTime": 3599, "twoStarsTime": 3600, "arenaHalfSize": 500)",
           R"("playerStart": [-499.9, 500, 499.9], "pistolAmmo": 10000, "rifleAmmo": 10000)",
           R"("enemyDefaults": {"health": 100000, "moveSpeed": 50,
                "gun": {"damage": 10000, "fireRate": 50, "range": 1000, "clipSize": 1000,
                        "spreadDegrees": 90, "reloadSeconds": 60},
                "brain": {"sightRange": 1000, "attackRange": 1000, "preferredDistance": 1000,
                          "aimErrorDegrees": 90, "burstSeconds": 60, "pauseSeconds": 60}})",
           // Near the player's corner, so that they are within reach however
           // far they would keep.
           "\"enemies\": " + many(R"({"position": [-480, 0, 480]})", 100),
           "\"pickups\": " +
               many(R"({"kind": "Ammo", "position": [0, 0, 0], "amount": 10000})", 100),
           "\"walls\": " + many(R"({"center": [0, 0, 0], "size": [1000, 1000, 1000]})", 100),
           R"("pools": {"bullet": 500, "shell": 500, "effect": 500, "hit": 500, "footSteps": 0, "landing": 0, "dead": 0, "jump": 0, "bloodEffect": 0,
              "arrowBullet": 0, "heavyBullet": 0, "energyBullet": 0, "laserBullet": 0,
              "voidBullet": 0},
              "radar": {"arrowsSize": 10, "bufferSeconds": 60})"}));
  EXPECT_EQ(highest.enemies.size(), 100u);
  EXPECT_EQ(highest.pickups.size(), 100u);
  EXPECT_EQ(highest.walls.size(), 100u);
  // The last of the hundred enemies is looked at, and its health comes from enemyDefaults, so the
  // defaults must have reached the end of the list.
  EXPECT_FLOAT_EQ(highest.enemies[99].health, 100000.0f);
  EXPECT_EQ(highest.enemies[99].gun.clipSize, 1000);
  EXPECT_EQ(highest.pools.bullet, 500);
  EXPECT_FLOAT_EQ(highest.playerStart.y, 500.0f);

  // The lower ends, again in one document. twoStarsTime is 1.5 rather than 1 because it has to
  // stay above threeStarsTime, which takes the 1. The enemy cannot move, but it stands about 7 m
  // from the start and so can be hit.
  const LevelLayout lowest =
      Read(dir, Doc({kLevel, R"("threeStarsTime": 1, "twoStarsTime": 1.5, "arenaHalfSize": 5)",
                     R"("playerStart": [0, 0, 0], "pistolAmmo": 0, "rifleAmmo": 0)",
                     R"("enemies": [{"position": [4.9, 0, -4.9], "health": 1, "moveSpeed": 0,
                   "gun": {"damage": 0, "fireRate": 0.1, "range": 1, "clipSize": 1,
                           "spreadDegrees": 0, "reloadSeconds": 0},
                   "brain": {"sightRange": 0, "attackRange": 0, "preferredDistance": 0,
                             "aimErrorDegrees": 0, "burstSeconds": 0.05, "pauseSeconds": 0}}])",
                     R"("walls": [{"center": [0, 0, 0], "size": [0.1, 0.1, 0.1]}])",
                     R"("pools": {"bullet": 0, "footSteps": 0, "landing": 0, "hit": 0, "dead": 0,
                   "jump": 0, "shell": 0, "effect": 0, "bloodEffect": 0, "arrowBullet": 0,
                   "heavyBullet": 0, "energyBullet": 0, "laserBullet": 0, "voidBullet": 0},
                   "radar": {"arrowsSize": 0.1, "bufferSeconds": 0})"}));
  // These three limits are checked after the conversion to float, so a lowest value such as 0.1
  // must neither be refused nor be lifted to something larger.
  EXPECT_FLOAT_EQ(lowest.enemies[0].health, 1.0f);
  EXPECT_FLOAT_EQ(lowest.enemies[0].gun.fireRate, 0.1f);
  EXPECT_FLOAT_EQ(lowest.walls[0].size.x, 0.1f);
  EXPECT_FLOAT_EQ(lowest.twoStarsTime, 1.5f);
}

// A level is fought from the player's start: an enemy that can never come
// within reach of the player's guns (50 m) from there would never die, and
// the level never end. The message names the member to change and why.
TEST(LevelFileTest, AnEnemyThatStaysOutOfReachOfThePlayersStartIsRefused) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string enemies;  // the members after the arena, the start and the defaults
    const char* path;     // empty when the level is accepted
    const char* problem;
  };
  // The end of the sentence that each refusal in this test must contain, whichever member is named
  // as the one to change.
  const std::string beyond =
      "beyond the 50 m the player's guns reach: it can never be hit and the level cannot be won";
  // The enemies inherit a sight range of 100 and a preferred distance of 70. One at 80 that keeps
  // 60 walks closer but stops out of reach, so its preferredDistance is named; one that does not
  // approach at all has its position named. In the second case the enemy at 10 m is fine despite
  // the 70, because it already stands within reach. Exactly 50 m is accepted twice: by walking up
  // to it, and by standing at [30, 0, 40], where the square root of 900 + 1600 is 50.
  const std::vector<Case> cases{
      {"it keeps too far off",
       R"([{"position": [0, 0, 80], "brain": {"sightRange": 100, "preferredDistance": 60}}])",
       "enemies[0].brain.preferredDistance",
       "the enemy keeps 60 m from the player's start, beyond the 50 m"},
      {"it keeps too far off by the level's defaults",
       R"([{"position": [0, 0, 10]}, {"position": [0, 0, 90]}])",
       "enemies[1].brain.preferredDistance", "the enemy keeps 70 m"},
      {"it never sees the start",
       R"([{"position": [0, 0, 10]}, {"position": [0, 0, 70], "brain": {"sightRange": 25}}])",
       "enemies[1].position",
       "the enemy stands 70 m from the player's start and never comes closer (beyond its "
       "brain.sightRange of 25 m)"},
      {"it cannot move", R"([{"position": [60, 0, 0], "moveSpeed": 0}])", "enemies[0].position",
       "the enemy stands 60 m from the player's start and never comes closer (its moveSpeed is 0)"},
      {"it already stands within its preferred distance",
       R"([{"position": [0, 0, 75], "brain": {"preferredDistance": 80}}])", "enemies[0].position",
       "(within its brain.preferredDistance of 80 m)"},
      {"it walks up to the edge of the reach",
       R"([{"position": [0, 0, 90], "brain": {"preferredDistance": 50}}])", "", ""},
      {"it never moves but stands within reach",
       R"([{"position": [30, 0, 40], "moveSpeed": 0, "brain": {"sightRange": 0}}])", "", ""},
      {"it never fires: an easy level, not one that cannot be won",
       R"([{"position": [0, 0, 20], "gun": {"damage": 0}, "brain": {"attackRange": 0}}])", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The arena is widened to ±100 so that enemies up to 90 m away are still inside it. In the
    // default arena they would be refused for their position before the reach mattered.
    const auto file = WriteFile(
        dir.path() / "level03.json",
        Doc({kLevel, kStars, R"("arenaHalfSize": 100, "playerStart": [0, 0, 0])",
             R"("enemyDefaults": {"brain": {"sightRange": 100, "preferredDistance": 70}})",
             "\"enemies\": " + c.enemies}));
    // An empty path marks a level that must be accepted. There is no message to check then, so the
    // loop goes on to the next case.
    if (*c.path == '\0') {
      EXPECT_NO_THROW(game::LevelFile::Read(file));
      continue;
    }
    try {
      game::LevelFile::Read(file);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      EXPECT_THAT(what, HasSubstr(file.string() + ": " + c.path + ": ")) << what;
      EXPECT_THAT(what, HasSubstr(c.problem)) << what;
      // Checked apart from the case's own text, so that the message gives both what this enemy
      // does and why that makes the level impossible to win.
      EXPECT_THAT(what, HasSubstr(beyond)) << what;
    }
  }
}

TEST(LevelFileTest, AFileOfMoreThanAMebibyteIsRefusedBeforeItIsRead) {
  TempDir dir;
  // 1 << 20 is 1048576 bytes, and the spaces alone are one more than that. Spaces after a document
  // are valid JSON, so the size is the only ground for refusing this file.
  const auto file =
      WriteFile(dir.path() / "level03.json", Minimal() + std::string((1 << 20) + 1, ' '));
  try {
    game::LevelFile::Read(file);
    ADD_FAILURE() << "read a file of more than 1 MiB";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(file.string() + ": the document: a level file holds at "
                                                        "most 1048576 bytes"));
  }
}

// Parse takes the text itself, and its second argument stands in messages where Read puts the
// file's path, as in "typed: rifleAmmo: ...". The call is wrapped in a lambda because
// ThrowsMessage has to make the call itself to catch what it throws.
TEST(LevelFileTest, TextIsReadAsAFileIsNamingItsSource) {
  EXPECT_EQ(game::LevelFile::Parse(Minimal(), "typed").enemies.size(), 1u);
  EXPECT_THAT(
      [] { game::LevelFile::Parse(Minimal(R"("rifleAmmo": -3)"), "typed"); },
      ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("typed: rifleAmmo: must be a whole")));
}

// The test of both range ends leaves the distance out. Here 10000 is accepted, and the malformed
// cases refuse 10001, which together fix the limit.
TEST(LevelFileTest, TheRadarReachesUpToItsWidestRange) {
  TempDir dir;
  EXPECT_EQ(Read(dir, Minimal(R"("radar": {"distance": 10000})")).radar.distance, 10000);
}

TEST(LevelFileTest, AMissingFileIsRefusedNamingIt) {
  TempDir dir;
  try {
    // The temporary directory is new and nothing is written to it, so the file cannot exist. Only
    // the path is looked for in the message, as the rest of the wording is left open.
    game::LevelFile::Read(dir.path() / "level05.json");
    ADD_FAILURE() << "read a file that is not there";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr((dir.path() / "level05.json").string()));
  }
}

}  // namespace
