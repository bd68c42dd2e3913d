// The delta debugging of failing steps, against failures of known shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/ScriptShrinker.h"

namespace {

using game::ScriptShrinker;
using Steps = std::vector<std::string>;

// Every step gets a distinct text, so a name such as "step 30" stands for exactly one position in
// the list.
Steps Numbered(int count) {
  Steps steps;
  for (int i = 0; i < count; ++i) steps.push_back("step " + std::to_string(i));
  return steps;
}

// Fails when `needed` occur in `steps` in this order (others may lie between).
bool ContainsInOrder(const Steps& steps, const Steps& needed) {
  // The search resumes just past the last match, which enforces the order and keeps one step from
  // matching twice. With nothing needed the loop does not run and the result is true, so even an
  // empty list "fails".
  auto at = steps.begin();
  for (const std::string& step : needed) {
    at = std::find(at, steps.end(), step);
    if (at == steps.end()) return false;
    ++at;
  }
  return true;
}

struct ShrinkCase {
  const char* name;
  int length;
  Steps needed;
};

class ScriptShrinkerCases : public ::testing::TestWithParam<ShrinkCase> {};

// The predicate returns true while the failure still shows. The result must equal the needed steps
// exactly, and `tries` must match the number of predicate calls.
TEST_P(ScriptShrinkerCases, KeepsExactlyTheStepsTheFailureNeeds) {
  const ShrinkCase& c = GetParam();
  int calls = 0;
  const ScriptShrinker::Result result = ScriptShrinker::Shrink(
      Numbered(c.length),
      [&](const Steps& steps) {
        ++calls;
        return ContainsInOrder(steps, c.needed);
      },
      500);
  EXPECT_EQ(result.steps, c.needed);
  EXPECT_FALSE(result.budgetSpent);
  EXPECT_EQ(result.tries, calls);
}

// The names become part of the test names, so they have to be unique and free of blanks. "none"
// must shrink to an empty list.
INSTANTIATE_TEST_SUITE_P(
    Failures, ScriptShrinkerCases,
    ::testing::Values(ShrinkCase{"last", 40, {"step 39"}}, ShrinkCase{"first", 40, {"step 0"}},
                      ShrinkCase{"tailOfThree", 100, {"step 97", "step 98", "step 99"}},
                      ShrinkCase{"scattered", 64, {"step 3", "step 30", "step 31", "step 60"}},
                      ShrinkCase{"none", 10, {}}),
    [](const ::testing::TestParamInfo<ShrinkCase>& info) { return info.param.name; });

// Twelve tries are too few to finish with 80 steps, yet the returned list must be one that still
// fails, and shorter than the start.
TEST(ScriptShrinkerTest, StopsAtItsBoundWithStepsThatStillFail) {
  const Steps needed = {"step 5", "step 50"};
  int calls = 0;
  const ScriptShrinker::Result result = ScriptShrinker::Shrink(
      Numbered(80),
      [&](const Steps& steps) {
        ++calls;
        return ContainsInOrder(steps, needed);
      },
      12);
  EXPECT_TRUE(result.budgetSpent);
  EXPECT_EQ(calls, 12);
  EXPECT_TRUE(ContainsInOrder(result.steps, needed));
  EXPECT_LT(result.steps.size(), 80u);
}

TEST(ScriptShrinkerTest, TellsItsProgressAfterEveryTry) {
  std::vector<std::size_t> lengths;
  const ScriptShrinker::Result result = ScriptShrinker::Shrink(
      Numbered(16), [](const Steps& steps) { return ContainsInOrder(steps, {"step 7"}); }, 100,
      [&](int tries, std::size_t length) {
        // The count starts at 1 and rises by one per report: on the first call `lengths` is still
        // empty, giving 0 + 1.
        EXPECT_EQ(tries, static_cast<int>(lengths.size()) + 1);
        lengths.push_back(length);
      });
  ASSERT_EQ(static_cast<int>(lengths.size()), result.tries);
  // Ascending when read backwards means that the reported length never grows from one try to the
  // next.
  EXPECT_TRUE(std::is_sorted(lengths.rbegin(), lengths.rend()));
  EXPECT_EQ(lengths.back(), 1u);
}

}  // namespace
