// `stagestrike balance`'s own parts: the ranges it takes, the per-fight
// option, one fight in this process (the same level and seed fight the same
// fight), and the fights on threads side by side, which give the report
// that one fight at a time gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "tools/BalanceCommand.h"

namespace {

using game::BalanceCommand;
using game::BalanceOptions;
using game::BalanceReport;
using game::Levels;

// A range is one number or two joined by a dash, both ends inside the given bounds and the first
// no greater than the second. One number stands for both ends, so "7" gives 7 to 7, and "3-3" is
// as good. Whatever else stands in the text, a space, a point or a second dash, refuses the whole
// of it.
TEST(BalanceCommandTest, RangesAreAOrAToBWithinBounds) {
  struct Case {
    const char* text;
    std::optional<std::pair<long long, long long>> expected;
  };
  const std::vector<Case> cases = {
      {"1-12", std::make_pair(1LL, 12LL)},
      {"7", std::make_pair(7LL, 7LL)},
      {"3-3", std::make_pair(3LL, 3LL)},
      {"0-12", std::nullopt},
      {"1-13", std::nullopt},
      {"5-2", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1-", std::nullopt},
      {"-4", std::nullopt},
      {"a-b", std::nullopt},
      {"1-2-3", std::nullopt},
      {" 1-2", std::nullopt},
      {"1.5-2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BalanceCommand::ParseRange(c.text, 1, 12), c.expected) << "'" << c.text << "'";
  }
  // The top bound is the largest 32-bit unsigned number, which is why the ends are long long. One
  // more must be refused and not wrap round to 0.
  EXPECT_EQ(BalanceCommand::ParseRange("0-4294967295", 0, 4294967295LL),
            std::make_pair(0LL, 4294967295LL));
  EXPECT_EQ(BalanceCommand::ParseRange("1-4294967296", 0, 4294967295LL), std::nullopt);
}

TEST(BalanceCommandTest, TheSameLevelAndSeedFightTheSameFight) {
  const std::string settings = std::string(STAGESTRIKE_ASSETS_DIR) + "/settings.toml";
  const BalanceReport::Run first = BalanceCommand::PlayOne(Levels::Level2, 3, settings, 120.0);
  const BalanceReport::Run again = BalanceCommand::PlayOne(Levels::Level2, 3, settings, 120.0);
  // The whole Run is compared, and the fields below show that it was a real, won fight and not two
  // equal empty results.
  EXPECT_EQ(first, again);
  EXPECT_EQ(first.level, Levels::Level2);
  EXPECT_EQ(first.seed, 3u);
  EXPECT_TRUE(first.won);
  EXPECT_GT(first.clearSeconds, 0.0f);
  EXPECT_EQ(first.enemiesLeft, 0);
  EXPECT_EQ(first.errorsLogged, 0);

  // The seed matters: across a handful of seeds the clear times differ.
  std::vector<float> times;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    times.push_back(BalanceCommand::PlayOne(Levels::Level2, seed, settings, 120.0).clearSeconds);
  }
  // Sorted, the first is below the last as soon as two of the six times differ, so some seeds may
  // still tie.
  std::sort(times.begin(), times.end());
  EXPECT_LT(times.front(), times.back());
}

// Reads in binary so that the comparison is byte for byte. A file that can't be opened reads as
// empty text, which then differs from a written one.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(BalanceCommandTest, FightsOnThreadsSideBySideWriteTheReportOfOneAtATime) {
  const testing_support::TempDir dir;
  BalanceOptions options;
  options.firstSeed = 1;
  options.lastSeed = 3;
  options.firstLevel = 1;
  options.lastLevel = 2;
  options.settings = std::string(STAGESTRIKE_ASSETS_DIR) + "/settings.toml";
  std::string said[2];
  // Each job count writes to a folder named after it, "1" or "3", so the second run can't
  // overwrite what it is compared with.
  for (const int jobs : {1, 3}) {
    options.jobs = jobs;
    options.outDir = dir.path() / std::to_string(jobs);
    std::ostringstream out;
    EXPECT_EQ(BalanceCommand(options, out).Run(), 0) << out.str();
    said[jobs == 1 ? 0 : 1] = out.str();
  }
  // Two levels by three seeds make the six fights.
  EXPECT_THAT(said[1], ::testing::HasSubstr("6 fight(s), 3 at a time"));
  EXPECT_THAT(said[1], ::testing::Not(::testing::HasSubstr("did not report")));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "1")) {
    ++files;
    const std::filesystem::path name = entry.path().filename();
    EXPECT_EQ(ReadFile(dir.path() / "3" / name), ReadFile(entry.path())) << name;
  }
  // The count also proves that the loop above had files to compare; for two levels it is three
  // files and two charts.
  EXPECT_EQ(files, 5) << "the text, the table, the page and a chart per level";
  EXPECT_THAT(ReadFile(dir.path() / "3" / "balance.csv"), ::testing::HasSubstr("Level2"));
}

}  // namespace
