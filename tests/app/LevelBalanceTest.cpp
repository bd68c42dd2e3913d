// The headless bot winning every level on a fresh save within the two-star
// time. Its times are printed per level and seed; more seeds than the one
// CTest runs are tried with STAGESTRIKE_BALANCE_SEEDS="1,2,3,4,5".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameRunner.h"
#include "game/Settings.h"
#include "game/content/LevelLayouts.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"

using ::testing::HasSubstr;

namespace {

using game::LevelLayout;
using testing_support::TempDir;

// With std::fixed the precision counts digits after the point, so 90 with 0 decimals prints as
// "90" and 7.5 with 2 as "7.50", which keeps the table's columns aligned.
std::string Fixed(float value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// The seeds the bot fights with: "1" unless STAGESTRIKE_BALANCE_SEEDS lists more.
std::vector<std::uint32_t> BalanceSeeds() {
  std::vector<std::uint32_t> seeds;
  const char* listed = std::getenv("STAGESTRIKE_BALANCE_SEEDS");
  // A list such as "1,2,3" is split at the commas into three seeds. std::stoul skips leading
  // spaces and throws on an item without a number, which fails the test instead of skipping the
  // seed.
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
      // A new directory for each level and seed gives the fight an empty save, so nothing won in
      // one fight can help in the next.
      TempDir dir;
      game::Settings settings;
      settings.saveFile = dir.path() / "player.db";
      settings.engine.randomSeed = seed;
      settings.ads.initDelaySeconds = 0.0;
      settings.ads.loadLatencySeconds = 0.0;
      std::ostringstream out;
      game::HeadlessRunner runner(settings);
      runner.RunHeadless(2, out);
      const game::HeadlessRunner::LevelRun run = runner.PlayLevel(level, 240.0, out);
      // The row is written before the expectations, and a fight that was not won gets a "!" after
      // its time.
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
  // Printed once, after the last fight. A failed EXPECT does not leave the loops, so the table
  // also holds the levels that were lost.
  std::cout << table.str();
}

}  // namespace
