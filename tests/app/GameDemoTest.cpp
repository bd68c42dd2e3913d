// The demo in-process, on a fresh save in a test folder, with the simulated
// SDKs answering at once: the roads each stretch of levels takes, what the
// save keeps afterwards, and how a lost level ends the run.
#include "tools/GameDemo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "platform/storage/SqliteIntStore.h"
#include "support/TempDir.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

namespace {

// Each test gets a folder, a settings file and a report stream of its own, so no save is carried
// from one test to the next.
class GameDemoTest : public ::testing::Test {
 protected:
  GameDemoTest() {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a demo reads it. The [ads.sdk] table must stay last, as one test appends a key that
    // has to land in it.
    std::ofstream(settingsFile) << "[callerid]\nanswer_delay_seconds = 0.0\n"
                                   "[ads.sdk]\ninit_delay_seconds = 0.0\n"
                                   "load_latency_seconds = 0.0\n";
  }

  // Naming a data folder lets a test open the save after the run. A folder the demo makes for
  // itself is removed after a good run unless told to keep it.
  game::DemoOptions Options(int first, int last) const {
    game::DemoOptions options;
    options.firstLevel = first;
    options.lastLevel = last;
    options.settings = settingsFile;
    options.dataDir = dir.path() / "data";
    return options;
  }

  // Opens the save file anew, so it sees what was really written to disk. The -1 for a missing key
  // keeps it apart from a stored 0.
  std::int32_t Stored(const std::string& key) {
    engine::SqliteIntStore store(dir.path() / "data" / "player.db");
    return store.getInt(key, -1);
  }

  // Members are built in the order they are declared, and settingsFile takes its path from dir, so
  // dir must come first.
  testing_support::TempDir dir;
  std::filesystem::path settingsFile = dir.path() / "settings.toml";
  std::ostringstream out;
};

TEST_F(GameDemoTest, TheFirstTwoLevelsTakeThePlayAmmunitionShopRateUsAndPauseRoads) {
  game::GameDemo demo(Options(1, 2), out);
  ASSERT_EQ(demo.Run(), 0) << out.str();

  ASSERT_EQ(demo.results().size(), 2u);
  for (const game::GameDemo::LevelResult& result : demo.results()) {
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.kills, result.enemies);
    // Strictly more shots than kills, since some of them were spent on the ground.
    EXPECT_GT(result.shots, result.kills);
    EXPECT_GE(result.stars, 1);
    EXPECT_GT(result.clearSeconds, 0.0f);
  }
  // The pistol emptied into the ground, then its ad.
  EXPECT_GE(demo.results()[0].adsWatched, 1);
  // A superset check leaves the order free and lets the demo take further roads without breaking
  // the test.
  EXPECT_THAT(demo.roadsTaken(),
              IsSupersetOf({"first Play", "ammunition ad", "rate-us later", "power-up by ad",
                            "weapon unlock by ad", "back key and pause", "rate-us five stars"}));
  // Results are in level order, so index 1 is Level2.
  EXPECT_THAT(demo.results()[1].roads, Contains("back key and pause"));

  // What the player earned stays in the save.
  EXPECT_EQ(Stored("firsTimePlaying"), 1);
  EXPECT_EQ(Stored("ExtraHealthEnabled"), 1);
  EXPECT_EQ(Stored("SecondPistolUnlocked"), 1);
  EXPECT_GE(Stored("Level1"), 1);

  const std::string report = out.str();
  EXPECT_THAT(report, HasSubstr("Play on a fresh install: straight to Level1"));
  EXPECT_THAT(report, HasSubstr("level    result"));
  EXPECT_THAT(report, HasSubstr((dir.path() / "data" / "player.db").string()));
  EXPECT_THAT(report, HasSubstr((dir.path() / "data" / "events.jsonl").string()));
  EXPECT_THAT(report, HasSubstr("Every level won."));
}

TEST_F(GameDemoTest, AStretchFromALaterLevelLeavesLevelOneThroughThePausePanel) {
  game::GameDemo demo(Options(3, 3), out);
  ASSERT_EQ(demo.Run(), 0) << out.str();
  // The first Play of a fresh save goes to Level1 even when the stretch starts at Level3. That
  // visit only leads on to the level select and must not be counted as a result.
  ASSERT_EQ(demo.results().size(), 1u);
  EXPECT_EQ(demo.results()[0].level, game::Levels::Level3);
  // Holding fire in Level3 lets the enemies win once; the ad revives.
  EXPECT_EQ(demo.results()[0].revives, 1);
  EXPECT_GE(demo.results()[0].adsWatched, 1);
  EXPECT_THAT(demo.roadsTaken(), IsSupersetOf({"first Play", "death and revive"}));
}

TEST_F(GameDemoTest, WithNoAdToShowTheRewardsStillComeAndTheReportSaysSo) {
  // Appending keeps the zero delays written by the fixture and adds the fill rate to the table
  // that is still open.
  std::ofstream(settingsFile, std::ios::app) << "fill_rate = 0.0\n";  // under [ads.sdk]
  game::GameDemo demo(Options(1, 1), out);
  // A missing ad is no failure: the run still ends with 0, and the player gets the shots anyway.
  ASSERT_EQ(demo.Run(), 0) << out.str();
  EXPECT_EQ(demo.results()[0].adsWatched, 0);
  EXPECT_THAT(out.str(), HasSubstr("the pop-up brought 15 shots with no ad to show"));
  EXPECT_THAT(out.str(), HasSubstr("0 ad(s) watched in the levels"));
}

TEST_F(GameDemoTest, ALevelNotWonInTimeEndsTheRunWithItsReason) {
  game::DemoOptions options = Options(1, 1);
  // One second of game time is too short to win Level1, so the run must give up by itself and
  // return 1.
  options.levelSecondsLimit = 1.0;
  game::GameDemo demo(options, out);
  EXPECT_EQ(demo.Run(), 1);
  // The level that failed is still listed, marked as not won, so the report can show how far it
  // got.
  ASSERT_EQ(demo.results().size(), 1u);
  EXPECT_FALSE(demo.results()[0].won);
  // The expected text stops inside the quotes, as the step reached within the second is left open.
  EXPECT_THAT(out.str(), HasSubstr("The demo failed in Level1, road \"ammunition ad\", step \""));
  EXPECT_THAT(out.str(), HasSubstr("Level1 was not won"));
}

// Stretches that start or end beside the levels whose roads need something
// an earlier level's road would have left: each road gets it itself.
TEST_F(GameDemoTest, StretchesAcrossTheRoadsLevelsAreWon) {
  struct Case {
    int first, last;
    std::vector<std::string> roads;  // taken on the way, at least
  };
  const std::vector<Case> cases = {
      {3, 3, {"first Play", "death and revive"}},
      {5,
       8,
       {"weapon rental", "level select back key", "tutorial", "menu back key", "caller-ID on",
        "ammunition without an ad", "caller-ID off"}},
      {6, 7, {"level select back key", "caller-ID on", "ammunition without an ad"}},
      // Level7 alone: its rewards need the service on, turned on in the menu first.
      {7, 8, {"caller-ID on", "ammunition without an ad", "caller-ID off"}},
      {2, 4, {"back key and pause", "death and revive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "levels " << c.first << "-" << c.last);
    // Every stretch needs a fresh save: "first Play" happens only once in a save, and unlocks from
    // an earlier case would hide a road that doesn't get what it needs. The settings file is
    // shared.
    testing_support::TempDir own;
    game::DemoOptions options = Options(c.first, c.last);
    options.dataDir = own.path() / "data";
    std::ostringstream report;
    game::GameDemo demo(options, report);
    ASSERT_EQ(demo.Run(), 0) << report.str();
    // Both ends count, so 5 to 8 gives four results.
    ASSERT_EQ(demo.results().size(), static_cast<std::size_t>(c.last - c.first + 1));
    // Level numbers start at 1 and kAllLevels at 0, so level 5 is at index 4.
    EXPECT_EQ(demo.results().front().level, game::kAllLevels.at(c.first - 1));
    EXPECT_THAT(demo.roadsTaken(), IsSupersetOf(c.roads)) << report.str();
  }
}

TEST_F(GameDemoTest, LevelRangesAreReadAsAToBOrOneLevel) {
  struct Case {
    std::string text;
    std::optional<std::pair<int, int>> range;
  };
  // The last level, and one past it.
  const int last = static_cast<int>(game::kLevelCount);
  const std::string lastText = std::to_string(last);
  const std::string pastText = std::to_string(last + 1);
  for (const Case& c :
       {Case{"3", std::pair{3, 3}}, Case{"5-8", std::pair{5, 8}},
        Case{"1-" + lastText, std::pair{1, last}}, Case{lastText, std::pair{last, last}},
        Case{"0", std::nullopt}, Case{pastText, std::nullopt}, Case{"8-5", std::nullopt},
        Case{"1-" + pastText, std::nullopt}, Case{"3-", std::nullopt}, Case{"-3", std::nullopt},
        Case{"1-2x", std::nullopt}, Case{"", std::nullopt}, Case{"a-b", std::nullopt},
        Case{"1-2-3", std::nullopt}}) {
    EXPECT_EQ(game::GameDemo::ParseLevels(c.text), c.range) << "'" << c.text << "'";
  }
}

TEST_F(GameDemoTest, ANewFolderGoesAfterTheRunUnlessKeptOrTheRunFailed) {
  struct Case {
    bool keep;
    double levelSecondsLimit;
    bool kept;
  };
  // The folder goes only when the run succeeded and keep is off. A failed run keeps it even
  // without keep, so that its save can be looked at.
  for (const Case& c :
       {Case{false, 300.0, false}, Case{true, 300.0, true}, Case{false, 1.0, true}}) {
    SCOPED_TRACE(::testing::Message() << "keep " << c.keep << ", limit " << c.levelSecondsLimit);
    game::DemoOptions options = Options(1, 1);
    // An empty path makes the demo create a folder of its own, which is the only kind this test is
    // about.
    options.dataDir.clear();
    options.keep = c.keep;
    options.levelSecondsLimit = c.levelSecondsLimit;
    std::ostringstream report;
    std::filesystem::path folder;
    {
      // The inner block ends the demo's life. The save is still there after Run and goes only with
      // the demo, so the folder's path has to be copied out before the block closes.
      game::GameDemo demo(options, report);
      // The limit tells the cases apart: 300 s is enough to win, 1 s is not.
      EXPECT_EQ(demo.Run(), c.levelSecondsLimit > 100.0 ? 0 : 1) << report.str();
      folder = demo.dataDir();
      EXPECT_TRUE(std::filesystem::exists(folder / "player.db"));
    }
    EXPECT_EQ(std::filesystem::exists(folder / "player.db"), c.kept);
    // Where things are is said only when they stay.
    EXPECT_EQ(report.str().find((folder / "player.db").string()) != std::string::npos, c.kept)
        << report.str();
    EXPECT_THAT(report.str(), HasSubstr("s of wall time"));
    // Clears up the folders that were kept; for one already gone, remove_all does nothing.
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
