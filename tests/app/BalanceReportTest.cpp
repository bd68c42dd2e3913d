// The balance report's statistics and its files: percentiles on known
// tables, star shares against the game's own star rule, the suggestion
// rule's rounding, the verdict, the fight lines, and CSV and HTML that a
// reader can take apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/BalanceReport.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using game::BalanceReport;
using game::Levels;

// A won fight, with health defaulted for the tests that look only at times.
BalanceReport::Run Won(float seconds, float health = 100.0f) {
  BalanceReport::Run run;
  run.won = true;
  run.clearSeconds = seconds;
  run.playerHealth = health;
  return run;
}

// A lost fight: won and clearSeconds keep their defaults, so it counts among the runs but must add
// no clear time.
BalanceReport::Run Died() {
  BalanceReport::Run run;
  run.died = true;
  run.enemiesLeft = 2;
  return run;
}

// A line break at the very end gives no extra empty line, so the number of lines is the number of
// rows written, and EndsWith can check a row's last field.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The search moves on by one character after each find, so overlapping finds count too: "aa" is in
// "aaa" twice.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The place in the sorted table is the share times one less than its size, and a place between two
// ranks mixes them in proportion. For 0.1 of five values the place is 0.4, so 2 + 0.4 * 2 = 2.8.
// For 0.9 of {3, 3, 3, 9} it is 2.7, so 3 + 0.7 * 6 = 7.2.
TEST(BalanceReportTest, PercentilesInterpolateBetweenTheNearestRanks) {
  struct Case {
    std::vector<float> sorted;
    double share;
    float expected;
  };
  const std::vector<Case> cases = {
      {{2, 4, 6, 8, 10}, 0.0, 2.0f},
      {{2, 4, 6, 8, 10}, 0.25, 4.0f},
      {{2, 4, 6, 8, 10}, 0.5, 6.0f},
      {{2, 4, 6, 8, 10}, 0.1, 2.8f},
      {{2, 4, 6, 8, 10}, 0.9, 9.2f},
      {{2, 4, 6, 8, 10}, 1.0, 10.0f},
      {{1, 2, 3, 4}, 0.5, 2.5f},
      {{1, 2, 3, 4}, 0.25, 1.75f},
      {{7}, 0.5, 7.0f},
      {{7}, 0.9, 7.0f},
      {{3, 3, 3, 9}, 0.9, 7.2f},
      {{5, 6}, 0.1, 5.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("share " + std::to_string(c.share) + " of " + std::to_string(c.sorted.size()));
    EXPECT_NEAR(BalanceReport::Percentile(c.sorted, c.share), c.expected, 1e-5f);
  }
  // An empty table has no nearest rank, so it throws; callers must check for won fights first.
  EXPECT_THROW(BalanceReport::Percentile({}, 0.5), std::invalid_argument);
}

// Suggest takes the 25th and 90th percentiles of sorted times and moves each up to the next step:
// 0.1 s below 20 s, 0.5 s from there and 1 s from a minute. The slow table shows it: 44.75 becomes
// 45.0 and 57.1 becomes 57.5.
TEST(BalanceReportTest, TheSuggestionPutsThreeStarsAtAQuarterAndTwoAtNineInTen) {
  struct Case {
    const char* what;
    std::vector<float> sorted;
    float three;
    float two;
  };
  std::vector<float> tenths;  // 10.0, 10.1, … 11.9: p25 10.475, p90 11.71
  for (int i = 0; i < 20; ++i) tenths.push_back(10.0f + 0.1f * static_cast<float>(i));
  std::vector<float> slow;  // 40 … 59: p25 44.75, p90 57.1
  for (int i = 0; i < 20; ++i) slow.push_back(40.0f + static_cast<float>(i));
  std::vector<float> slower;  // 60 … 79: p25 64.75, p90 77.1
  for (int i = 0; i < 20; ++i) slower.push_back(60.0f + static_cast<float>(i));
  // The later rows are the edges. In the row on a step, the quarter lies at place 2.5 of eleven,
  // which is exactly 10.5, and goes on to 10.6, as a time equal to the limit would miss the star.
  // Four times of 5 put both percentiles at 5, so three stars get 5.1 and two stars are pushed one
  // step further to 5.2. Times around 0.3 are lifted to the 1.0 floor, and two stars again follow
  // one step above.
  const std::vector<Case> cases = {
      {"tenths below 20 s", tenths, 10.5f, 11.8f},
      {"half seconds from 20 s", slow, 45.0f, 57.5f},
      {"whole seconds from a minute", slower, 65.0f, 78.0f},
      {"no spread: two stars a step above three", {5, 5, 5, 5}, 5.1f, 5.2f},
      {"a percentile on a step goes to the next: a clear must be faster",
       {8, 9, 10, 11, 12, 12, 12, 12, 12, 12, 12},
       10.6f,
       12.1f},
      {"three stars take at least a second", {0.2f, 0.3f, 0.3f, 0.4f}, 1.0f, 1.1f},
      {"a pile of fights on one frame's time earns three stars together",
       {5.0f, 5.3333f, 5.3333f, 5.3333f, 5.3333f, 5.6f, 5.8f, 6.0f, 6.2f},
       5.4f,
       6.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BalanceReport::StarTimes suggested = BalanceReport::Suggest(c.sorted);
    EXPECT_NEAR(suggested.three, c.three, 1e-4f);
    EXPECT_NEAR(suggested.two, c.two, 1e-4f);
  }
  // Under the suggestion, a quarter of the fights earn three stars and at
  // least nine in ten two or more.
  std::vector<BalanceReport::Run> runs;
  // Suggest gives 10.5 and 11.8 here. The five times from 10.0 to 10.4 beat the first, a quarter
  // of twenty. One fight is worth 0.05, which is the margin allowed below.
  for (const float time : tenths) runs.push_back(Won(time));
  const BalanceReport::StarTimes times = BalanceReport::Suggest(tenths);
  const BalanceReport::LevelSummary under = BalanceReport::Summarise(Levels::Level1, times, runs);
  EXPECT_GE(under.threeStarShare + under.twoStarShare, 0.9);
  EXPECT_NEAR(under.threeStarShare, 0.25, 0.05);
}

TEST(BalanceReportTest, SummaryCountsStarsByTheGamesRuleAndLostFightsApart) {
  // Shipped 10 s / 20 s: a clear of exactly 10 s earns two stars, as in the game.
  const std::vector<BalanceReport::Run> runs = {Won(5.0f, 90),   Won(9.99f, 40), Won(10.0f, 70),
                                                Won(15.0f, 100), Won(25.0f, 20), Died()};
  // 5.0 and 9.99 are under 10 and earn three stars, 10.0 and 15.0 are under 20 and earn two, and
  // 25.0 earns one. The shares are of all six fights, the lost one included, so that the four of
  // them add up to 1.
  const BalanceReport::LevelSummary summary =
      BalanceReport::Summarise(Levels::Level7, {10.0f, 20.0f}, runs);
  EXPECT_EQ(summary.level, Levels::Level7);
  EXPECT_EQ(summary.runs, 6);
  EXPECT_EQ(summary.wins, 5);
  EXPECT_EQ(summary.deaths, 1);
  EXPECT_DOUBLE_EQ(summary.threeStarShare, 2.0 / 6.0);
  EXPECT_DOUBLE_EQ(summary.twoStarShare, 2.0 / 6.0);
  EXPECT_DOUBLE_EQ(summary.oneStarShare, 1.0 / 6.0);
  EXPECT_DOUBLE_EQ(summary.lostShare, 1.0 / 6.0);
  // The times are of the won fights only.
  EXPECT_FLOAT_EQ(summary.best, 5.0f);
  EXPECT_FLOAT_EQ(summary.median, 10.0f);
  EXPECT_FLOAT_EQ(summary.worst, 25.0f);
  // With five won times, p10 lies at place 0.4, 5 + 0.4 * 4.99 = 6.996, and p90 at place 3.6, 15 +
  // 0.6 * 10 = 21.
  EXPECT_FLOAT_EQ(summary.p10, 6.996f);
  EXPECT_FLOAT_EQ(summary.p90, 21.0f);
  // Health is sorted by itself and not by clear time: 20, 40, 70, 90, 100 has 70 in the middle.
  EXPECT_FLOAT_EQ(summary.healthMedian, 70.0f);
  EXPECT_FLOAT_EQ(summary.healthLeast, 20.0f);
  // Percentile and Suggest are given sorted tables, while runs arrive in whatever order they were
  // fought.
  EXPECT_TRUE(std::is_sorted(summary.clearTimes.begin(), summary.clearTimes.end()));
  ASSERT_TRUE(summary.suggested.has_value());
  EXPECT_EQ(*summary.suggested, BalanceReport::Suggest(summary.clearTimes));

  // Percentile throws on an empty table, so Summarise has to get by without it when no fight was
  // won.
  const BalanceReport::LevelSummary lostAll =
      BalanceReport::Summarise(Levels::Level12, {10.0f, 20.0f}, {Died(), Died()});
  EXPECT_EQ(lostAll.wins, 0);
  EXPECT_DOUBLE_EQ(lostAll.lostShare, 1.0);
  EXPECT_FALSE(lostAll.suggested.has_value()) << "nothing to suggest from";
}

TEST(BalanceReportTest, VerdictSaysWhichWayALevelIsOff) {
  struct Case {
    double three, two, one, lost;
    const char* verdict;
  };
  // The rows stand on both sides of the edges. Three stars in 0.05 of the fights is too hard, in
  // 0.10 it is not. A loss of 0.15 is too hard, 0.05 is not. With three stars in 0.51 the level is
  // too easy even though 0.19 are lost, so that rule comes first.
  const std::vector<Case> cases = {
      {0.25, 0.65, 0.10, 0.00, "about right"}, {0.60, 0.40, 0.00, 0.00, "too easy"},
      {0.51, 0.30, 0.00, 0.19, "too easy"},    {0.05, 0.90, 0.05, 0.00, "too hard"},
      {0.20, 0.50, 0.30, 0.00, "too hard"},    {0.25, 0.55, 0.05, 0.15, "too hard"},
      {0.10, 0.70, 0.20, 0.00, "about right"}, {0.30, 0.60, 0.05, 0.05, "about right"},
  };
  for (const Case& c : cases) {
    BalanceReport::LevelSummary summary;
    // Only the run count and the shares are set, so the verdict must rest on these. The count
    // can't stay 0, which is answered with "no runs" whatever the shares.
    summary.runs = 20;
    summary.threeStarShare = c.three;
    summary.twoStarShare = c.two;
    summary.oneStarShare = c.one;
    summary.lostShare = c.lost;
    EXPECT_EQ(BalanceReport::Verdict(summary), c.verdict)
        << c.three << " / " << c.two << " / " << c.one << " lost " << c.lost;
  }
  EXPECT_EQ(BalanceReport::Verdict(BalanceReport::LevelSummary{}), "no runs");
}

// The three summaries are fixed inputs to each writer, so the numbers expected below can be worked
// out from the times here.
class BalanceReportFilesTest : public ::testing::Test {
 protected:
  // Three levels: one too easy, one lost twice, one with no fight won.
  BalanceReport report_{
      {BalanceReport::Summarise(Levels::Level1, {8.0f, 16.0f},
                                {Won(5.5f), Won(5.7f), Won(6.1f), Won(5.2f)}),
       BalanceReport::Summarise(Levels::Level6, {9.5f, 10.5f},
                                {Won(9.2f, 40), Won(10.0f, 12), Won(11.0f, 5), Died(), Died()}),
       BalanceReport::Summarise(Levels::Level12, {15.0f, 17.0f}, {Died()})},
      "1-5"};
};

TEST_F(BalanceReportFilesTest, CsvHasAHeaderAndOneFullRowPerLevel) {
  std::ostringstream csv;
  report_.WriteCsv(csv);
  const std::vector<std::string> lines = Lines(csv.str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[0], StartsWith("level,runs,wins,deaths,median_s,"));
  // Fields are counted by commas, which holds only while no value contains one.
  const std::size_t fields = Count(lines[0], ",") + 1;
  EXPECT_EQ(fields, 19u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(Count(lines[i], ",") + 1, fields) << lines[i];
  }
  EXPECT_THAT(lines[1], StartsWith("Level1,4,4,0,5.60,"));
  // The sorted times are 5.2, 5.5, 5.7 and 6.1. The quarter is 5.425, rounded up to 5.5, and nine
  // in ten is 5.98, rounded up to 6, written without decimals.
  EXPECT_THAT(lines[1], EndsWith(",8,16,5.5,6,too easy"));
  EXPECT_THAT(lines[2], StartsWith("Level6,5,3,2,10.00,"));
  // From 9.2, 10 and 11 the percentiles are 9.6 and 10.8. Both lie on a step of 0.1, so the
  // suggestion is 9.7 and 10.9.
  EXPECT_THAT(lines[2], HasSubstr(",9.5,10.5,9.7,10.9,"));
  EXPECT_THAT(lines[2], EndsWith(",too hard"));
  // The two suggestion fields stay in the row as empty ones, so the verdict keeps its column.
  EXPECT_THAT(lines[3], EndsWith(",15,17,,,too hard")) << "no suggestion without a win";
}

TEST_F(BalanceReportFilesTest, HtmlIsOnePageWithATableRowAndAChartPerLevel) {
  std::ostringstream out;
  report_.WriteHtml(out);
  const std::string html = out.str();
  EXPECT_THAT(html, StartsWith("<!DOCTYPE html>\n<html"));
  EXPECT_THAT(html, EndsWith("</html>\n"));
  EXPECT_EQ(Count(html, "<svg "), 3u);
  EXPECT_EQ(Count(html, "</svg>"), 3u);
  EXPECT_EQ(Count(html, "<section id=\"Level"), 3u);
  EXPECT_EQ(Count(html, "<tr>"), 4u) << "a heading row and one per level";
  EXPECT_EQ(Count(html, "<tr>"), Count(html, "</tr>"));
  // Self-contained: nothing is fetched from elsewhere.
  EXPECT_EQ(html.find("src="), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("<?xml"), std::string::npos) << "inline charts carry no XML declaration";
  // The class has a hyphen because a space would split it into two classes in HTML.
  EXPECT_THAT(html, HasSubstr("class=\"verdict too-easy\">too easy"));
  EXPECT_THAT(html, HasSubstr("seeds 1-5"));
}

TEST_F(BalanceReportFilesTest, TextTableHasALinePerLevel) {
  std::ostringstream out;
  report_.WriteText(out);
  const std::vector<std::string> lines = Lines(out.str());
  // One line stands above the heading, then come the heading and the three levels.
  ASSERT_EQ(lines.size(), 5u) << out.str();
  EXPECT_THAT(lines[1], StartsWith("level    runs  median"));
  // The space after the name tells Level1 from Level12.
  EXPECT_THAT(lines[2], StartsWith("Level1 "));
  EXPECT_THAT(lines[2], HasSubstr("100%"));
  EXPECT_THAT(lines[2], HasSubstr(" 8/16 "));
  EXPECT_THAT(lines[2], EndsWith("too easy"));
  EXPECT_THAT(lines[3], StartsWith("Level6 "));
  EXPECT_THAT(lines[4], StartsWith("Level12"));
}

}  // namespace
