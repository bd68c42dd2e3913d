#include "web/FrameTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace web {
namespace {

TEST(FrameTimesTest, LeavesOutTheWarmUpAndKeepsTheCountAsked) {
  FrameTimes times(2, 3);
  for (const double ms : {100.0, 90.0}) times.add(ms);  // the warm-up: never counted
  EXPECT_TRUE(times.warmedUp());
  EXPECT_EQ(times.kept(), 0u);
  for (const double ms : {5.0, 1.0, 3.0, 99.0}) times.add(ms);  // the last is one too many
  EXPECT_TRUE(times.done());
  EXPECT_EQ(times.kept(), 3u);
  EXPECT_DOUBLE_EQ(times.median(), 3.0);
  EXPECT_DOUBLE_EQ(times.percentile99(), 5.0);
  EXPECT_EQ(times.json(), R"({"frames":3,"median_ms":3.000,"p99_ms":5.000})");
}

TEST(FrameTimesTest, TheMedianAndThe99thPercentileByRank) {
  struct Case {
    std::vector<double> times;
    double median;
    double p99;
  };
  std::vector<double> hundred;  // 1 … 100 ms: the 99th percentile is 99
  for (int i = 100; i >= 1; --i) hundred.push_back(i);
  std::vector<double> twoSlow(100, 2.0);  // 98 of 2 ms and two slow ones: the 99th is one of them
  twoSlow[7] = 40.0;
  twoSlow[50] = 50.0;
  const Case cases[] = {
      {{4.0, 2.0}, 3.0, 4.0},
      {{7.0}, 7.0, 7.0},
      {hundred, 50.5, 99.0},
      {twoSlow, 2.0, 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.times.size());
    FrameTimes times(0, static_cast<int>(c.times.size()));
    for (const double ms : c.times) times.add(ms);
    EXPECT_DOUBLE_EQ(times.median(), c.median);
    EXPECT_DOUBLE_EQ(times.percentile99(), c.p99);
  }
}

}  // namespace
}  // namespace web
