// A level's chart: a dot for every won fight, coloured by the stars it
// earned, the star times drawn where they fall, and SVG that stands alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/BalanceChart.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

using game::BalanceChart;
using game::BalanceReport;
using game::Levels;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

BalanceReport::LevelSummary Level(std::vector<float> times, int lost,
                                  BalanceReport::StarTimes shipped) {
  std::vector<BalanceReport::Run> runs;
  for (const float time : times) {
    BalanceReport::Run run;
    run.won = true;
    run.clearSeconds = time;
    run.playerHealth = 50.0f;
    runs.push_back(run);
  }
  for (int i = 0; i < lost; ++i) runs.push_back({});
  return BalanceReport::Summarise(Levels::Level7, shipped, runs);
}

TEST(BalanceChartTest, EveryWonFightIsADotInTheColourOfItsStars) {
  // Under 10 s / 12 s: three fights earn three stars, two earn two, one earns one.
  const BalanceReport::LevelSummary level =
      Level({8.0f, 9.0f, 9.5f, 10.5f, 11.0f, 14.0f}, 2, {10.0f, 12.0f});
  const std::string svg = BalanceChart::Svg(level, /*standalone=*/true);
  EXPECT_EQ(Count(svg, "<circle "), 6u) << "lost fights have no clear time to plot";
  EXPECT_EQ(Count(svg, "fill=\"#2e7d32\"><title>"), 3u);
  EXPECT_EQ(Count(svg, "fill=\"#e08600\"><title>"), 2u);
  EXPECT_EQ(Count(svg, "fill=\"#c62828\"><title>"), 1u);
  EXPECT_THAT(svg, HasSubstr("<title>14.00 s</title>"));
  EXPECT_THAT(svg, HasSubstr("6 of 8 won"));
  EXPECT_THAT(svg, HasSubstr("lost 25%"));
}

TEST(BalanceChartTest, StarTimesAreLinesWhereTheyFallOnTheAxis) {
  // Shipped 10 s / 20 s and a suggestion: two solid lines and two dashed.
  const BalanceReport::LevelSummary level = Level({4.0f, 5.0f, 6.0f, 7.0f}, 0, {10.0f, 20.0f});
  ASSERT_TRUE(level.suggested.has_value());
  const std::string svg = BalanceChart::Svg(level, /*standalone=*/false);
  EXPECT_EQ(Count(svg, "stroke-width=\"2\""), 4u);
  EXPECT_EQ(Count(svg, "stroke-dasharray"), 2u);
  // The axis runs to 25 s (20 s and a margin, in steps of 5): 10 s sits at
  // two fifths of the plot, 44 px + 0.4 * 656 px.
  EXPECT_THAT(svg, HasSubstr(">25</text>"));
  EXPECT_THAT(svg, Not(HasSubstr(">30</text>")));
  EXPECT_THAT(svg, HasSubstr("<line x1=\"306.4\""));
  EXPECT_THAT(svg, HasSubstr("shipped 10 s / 20 s, suggested 4.8 s / 6.8 s"));
}

TEST(BalanceChartTest, StandaloneChartsAreFilesOfTheirOwnAndInlineOnesAreNot) {
  const BalanceReport::LevelSummary level = Level({5.0f}, 0, {8.0f, 16.0f});
  const std::string file = BalanceChart::Svg(level, true);
  const std::string inlined = BalanceChart::Svg(level, false);
  EXPECT_THAT(file, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_THAT(inlined, StartsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  for (const std::string& svg : {file, inlined}) {
    EXPECT_THAT(svg, EndsWith("</svg>\n"));
    EXPECT_EQ(Count(svg, "<svg "), 1u);
    EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
    EXPECT_EQ(Count(svg, "<circle"), Count(svg, "</circle>"));
  }
  // A level never won still draws its zones and star times, without dots.
  const std::string none = BalanceChart::Svg(Level({}, 3, {8.0f, 16.0f}), true);
  EXPECT_EQ(Count(none, "<circle"), 0u);
  EXPECT_EQ(Count(none, "stroke-width=\"2\""), 2u);
  EXPECT_THAT(none, HasSubstr("0 of 3 won"));
}

}  // namespace
