// The shipped level files as the catalogue reads them: the build
// order, a broken or missing file stopping start-up, the first level's
// contents, and difficulty growing from one level to the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/SceneCatalogue.h"
#include "game/content/LevelLayouts.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {

using game::LevelLayout;
using testing_support::TempDir;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. Opening it this way truncates, so a copied level file is replaced whole
// and not appended to.
std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path;
}

// A folder holding the shipped files, one of which the test may spoil.
class LevelFolder {
 public:
  // The temporary folder member is constructed before this body runs, so its path is ready for the
  // copies. Each copy goes to the name FileOf gives for that folder, which is where the readers
  // will look for it. copy_file throws when a shipped file is absent, so the test then fails here
  // and not in a later check.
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
  // The text replaces the file of Level5; the problem is what the error must say after the file's
  // path and a colon.
  struct Case {
    const char* text;
    const char* problem;
  };
  // The first text is a complete level under the wrong name. The second has the right name but a
  // wall without any fields, so the message must point into the array by index.
  const Case cases[] = {
      {R"({"level": "Level4", "threeStarsTime": 20, "twoStarsTime": 40,
           "playerStart": [0, 0, 0], "enemies": [{"position": [0, 0, 5]}]})",
       "level: names Level4, but this is the file of Level5"},
      {R"({"level": "Level5", "threeStarsTime": 20, "twoStarsTime": 40,
           "playerStart": [0, 0, 0], "enemies": [{"position": [0, 0, 5]}], "walls": [{}]})",
       "walls[0].center: missing"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one spoilt file from showing up in the next case.
    LevelFolder folder;
    const auto file = game::LevelLayouts::FileOf(game::Levels::Level5, folder.path());
    WriteFile(file, c.text);
    engine::Engine host(engine::EngineConfig{});
    // The message matters as well as the type, so the exception is caught by hand. One of another
    // type would leave the test body and fail it.
    try {
      game::SceneCatalogue::Register(host, folder.path());
      ADD_FAILURE() << "registered with a broken " << file;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(file.string() + ": " + c.problem));
    }
  }
  LevelFolder intact;
  // Here the other files are intact and Level12 alone is gone, so the throw can only come from the
  // absence.
  std::filesystem::remove(game::LevelLayouts::FileOf(game::Levels::Level12, intact.path()));
  engine::Engine host(engine::EngineConfig{});
  EXPECT_THROW(game::SceneCatalogue::Register(host, intact.path()), std::runtime_error)
      << "a missing level file stops start-up too";
}

// A folder someone names is read whole before anything runs, and each
// fault names the folder or the file.
TEST(LevelLayoutsTest, ANamedFolderIsCheckedWhole) {
  LevelFolder intact;
  EXPECT_NO_THROW(game::LevelLayouts::CheckFolder(intact.path()));
  // Turns the outcome into text so that a whole message can be compared at once. A folder that
  // passes gives "accepted", which equals none of the expected messages, so a check that wrongly
  // lets a folder through fails the comparison.
  const auto refused = [](const std::filesystem::path& folder) {
    try {
      game::LevelLayouts::CheckFolder(folder);
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(refused(intact.path() / "absent"),
            "levels folder " + (intact.path() / "absent").string() + ": no such folder");
  // An existing level file passes for a path that exists but is no folder, which must be told
  // apart from the absent path above.
  const auto file = game::LevelLayouts::FileOf(game::Levels::Level1, intact.path());
  EXPECT_EQ(refused(file), "levels folder " + file.string() + ": not a folder");

  LevelFolder missing;
  const auto ninth = game::LevelLayouts::FileOf(game::Levels::Level9, missing.path());
  std::filesystem::remove(ninth);
  EXPECT_EQ(refused(missing.path()),
            "levels folder " + missing.path().string() + ": no level file " + ninth.string());

  LevelFolder spoilt;
  const auto twelfth = game::LevelLayouts::FileOf(game::Levels::Level12, spoilt.path());
  // 1e39 is a well-formed JSON number but lies beyond the largest float, about 3.4e38. It must be
  // refused by the range check with the file named, and not slip through as infinity.
  WriteFile(twelfth, R"({"level": "Level12", "threeStarsTime": 1e39, "twoStarsTime": 40,
                         "playerStart": [0, 0, 0], "enemies": [{"position": [0, 0, 5]}]})");
  EXPECT_THAT(refused(spoilt.path()),
              HasSubstr(twelfth.string() + ": threeStarsTime: must be a number 1 ... 3600"));
}

TEST(LevelLayoutsTest, TheCatalogueBuildsTheMenuAndEveryLevelInPlayOrder) {
  engine::Engine host(engine::EngineConfig{});
  game::SceneCatalogue::Register(host);
  ASSERT_EQ(host.scenes().sceneCountInBuild(), 3 + static_cast<int>(game::kLevelCount));
  EXPECT_EQ(host.scenes().nameOfBuildIndex(0), "menu");
  // The level select and the tutorial come between the menu and the levels.
  const int firstLevel = host.scenes().buildIndexOf("Level1");
  // The loop below adds this index to the position in kAllLevels, so Level1 is expected at 3 and
  // Level5 at 7. Were it wrong, each comparison would fail for the same reason, hence the
  // assertion.
  ASSERT_EQ(firstLevel, 3);
  for (std::size_t i = 0; i < game::kAllLevels.size(); ++i) {
    EXPECT_EQ(host.scenes().nameOfBuildIndex(static_cast<int>(i) + firstLevel),
              game::LevelName(game::kAllLevels[i]));
  }
  // None is a value of the enum without a layout, and the answer is an empty optional, not an
  // exception. The other tests dereference the result unchecked because they ask for real levels
  // only.
  EXPECT_EQ(game::LevelLayouts::For(game::Levels::None), std::nullopt);
}

// A level file beside the others without its value in `Levels` would never
// be played, and nothing else would say so.
TEST(LevelLayoutsTest, TheShippedFolderHoldsAFileForEveryLevelAndNoOther) {
  // These names stay in play order while the found ones are sorted as text. The comparison
  // therefore also requires file names that sort in play order: a plain "Level10" would come
  // before "Level2".
  std::vector<std::string> expected;
  for (game::Levels level : game::kAllLevels) {
    expected.push_back(game::LevelLayouts::FileOf(level).filename().string());
  }
  std::vector<std::string> found;
  // The iteration order of a directory is unspecified, which is why the names are sorted
  // afterwards. Every entry is taken, subfolders included, so a stray one fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(game::LevelLayouts::Folder())) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected) << "the files in " << game::LevelLayouts::Folder();
}

TEST(LevelLayoutsTest, TheFirstLevelIsTheFirstStageAsItWasBuiltBefore) {
  // The layout is copied out of the optional, which is a temporary and gone after this statement.
  const LevelLayout first = *game::LevelLayouts::For(game::Levels::Level1);
  using Kind = LevelLayout::PickupKind;
  EXPECT_EQ(first.level, game::Levels::Level1);
  EXPECT_EQ(first.playerStart, glm::vec3(0.0f, 0.0f, -12.0f));
  EXPECT_EQ(first.pistolAmmo, 24);
  EXPECT_EQ(first.rifleAmmo, 150);
  EXPECT_FLOAT_EQ(first.arenaHalfSize, 30.0f);
  ASSERT_EQ(first.enemies.size(), 3u);
  // Enemies are compared by index, so their order in the file counts: the middle one first, then
  // the pair at 9 to either side.
  const glm::vec3 enemyAt[] = {{0, 0, 10}, {9, 0, 12}, {-9, 0, 12}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.enemies[i].position, enemyAt[i]);
    EXPECT_FLOAT_EQ(first.enemies[i].health, 60.0f);
    EXPECT_FLOAT_EQ(first.enemies[i].gun.damage, 6.0f);
    EXPECT_FLOAT_EQ(first.enemies[i].gun.fireRate, 2.0f);
  }
  ASSERT_EQ(first.pickups.size(), 3u);
  // Which fields are checked depends on the kind: an amount for health, an amount and its gun for
  // ammo, a weapon type for a weapon.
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
  // The zero defaults serve as the level before the first one in the growth test.
  std::size_t enemies = 0;
  float health = 0.0f;  // every enemy's health
  float fire = 0.0f;    // damage per second of every enemy's gun
  std::size_t walls = 0;
};

// Level1 as checked above gives 3 enemies, 3 * 60 = 180 health, 3 * 6 * 2 = 36 damage per second
// and 1 wall.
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
    // Health alone must strictly grow; the other three measures may stay level from one stage to
    // the next.
    EXPECT_GT(threat.health, before.health) << "more health to shoot through";
    EXPECT_GE(threat.fire, before.fire);
    EXPECT_GE(threat.walls, before.walls);
    // Replaced only after the comparisons. When the loop ends it holds the last level, which the
    // checks at the bottom use.
    before = threat;
    // The kind is tested first, so the extra condition sees pickups of that kind only.
    const auto has = [&](Kind kind, auto&& also) {
      return std::any_of(layout.pickups.begin(), layout.pickups.end(),
                         [&](const LevelLayout::Pickup& p) { return p.kind == kind && also(p); });
    };
    const auto any = [](const LevelLayout::Pickup&) { return true; };
    EXPECT_TRUE(has(Kind::Health, any));
    EXPECT_TRUE(has(Kind::Ammo, any));
    // The index counts from zero, so this starts with the fourth level.
    if (i >= 3) {
      EXPECT_TRUE(has(Kind::Weapon, any)) << "later levels offer a special weapon";
      EXPECT_TRUE(has(Kind::Ammo, [](const LevelLayout::Pickup& p) {
        return p.ammoFor == game::WeaponType::Rifle;
      }));
    }
  }
  // With Level1 at 3 enemies and 36 damage per second, the last level needs at least 6 enemies and
  // more than 54.
  const Threat first = ThreatOf(*game::LevelLayouts::For(game::Levels::Level1));
  EXPECT_GE(before.enemies, first.enemies * 2) << "the last level is far harder than the first";
  EXPECT_GT(before.fire, first.fire * 1.5f);
}

TEST(LevelLayoutsTest, EverySpecialWeaponIsOfferedSomewhere) {
  std::vector<game::WeaponPickupType> offered;
  for (game::Levels level : game::kAllLevels) {
    const LevelLayout layout = *game::LevelLayouts::For(level);
    for (const LevelLayout::Pickup& p : layout.pickups) {
      // The weapon field is read for weapon pickups only, so a value held by a health or ammo
      // pickup cannot count as an offer.
      if (p.kind == LevelLayout::PickupKind::Weapon) offered.push_back(p.weapon);
    }
  }
  for (auto weapon : {game::WeaponPickupType::EnergyGun, game::WeaponPickupType::VoidGun,
                      game::WeaponPickupType::LaserSniper}) {
    // Repeated offers do no harm, since one match is enough. A failure prints the enum value as a
    // number.
    EXPECT_NE(std::find(offered.begin(), offered.end(), weapon), offered.end())
        << static_cast<int>(weapon);
  }
}

}  // namespace
