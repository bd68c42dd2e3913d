// What the page hangs on a game: the statuses its shell reads and the
// analytics events on its console.
#include "web/PageHooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/storage/SqliteIntStore.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"
#include "web/PageSettings.h"

namespace web {
namespace {

using ::testing::HasSubstr;
using Sent = std::pair<std::string, std::string>;

TEST(PageHooksTest, TheShellHearsOfTheStarsAndEachSceneAndTheConsoleOfEachEvent) {
  // Declared first so that it is destroyed last, after the runner and the log stream that use
  // files inside it.
  testing_support::TempDir folder;
  const game::Settings settings = PageSettings::Build(
      PageQuery::Parse(""), {std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml",
                             folder.path() / "save", folder.path() / "scratch"});
  {
    // A player who won Level3 with two stars on an earlier visit.
    engine::SqliteIntStore earlier(settings.saveFile);
    // The block closes this store before the runner is built from the same settings; the value
    // comes back as "Level3":2 in the stars status, with 0 for the levels never saved.
    earlier.setInt("Level3", 2);
  }
  // The hooks write to these two long after Attach has returned, during the run and on the later
  // event, so both are declared before the runner and outlive it.
  std::vector<Sent> sent;
  std::ostringstream console;
  game::HeadlessRunner game(settings);
  PageHooks::Attach(
      game,
      [&](const std::string& name, const std::string& detail) { sent.emplace_back(name, detail); },
      console);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(
      sent.front(),
      Sent("stars", R"({"Level1":0,"Level2":0,"Level3":2,"Level4":0,"Level5":0,"Level6":0,)"
                    R"("Level7":0,"Level8":0,"Level9":0,"Level10":0,"Level11":0,"Level12":0})"));
  EXPECT_EQ(sent.back(), Sent("boot", "")) << "then the engine starts";
  std::ostringstream report;
  game.RunHeadless(5, report);
  const auto menu = std::find(sent.begin(), sent.end(), Sent("scene", "menu"));
  EXPECT_NE(menu, sent.end()) << "the menu's load is told, after the boot";

  // Sent through the current service rather than through an object of the page, which shows that
  // Attach put the console in the path the game's own events take.
  analytics::AnalyticsService::current().customEvent("RewardedAdWatched", {{"Level", 3}});
  EXPECT_THAT(console.str(), HasSubstr("analytics: RewardedAdWatched Level=3\n"));
  // Read while the runner is still alive, so the event must already have reached the file by now.
  std::ifstream log(settings.ResolvedEventLog());
  const std::string kept((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_THAT(kept, HasSubstr("\"event\":\"RewardedAdWatched\"")) << "kept for the download";
}

}  // namespace
}  // namespace web
