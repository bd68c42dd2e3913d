// The host's seedable random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace {

using engine::Random;

// Draws many numbers from seeded `Random` objects and checks their bounds, odd ranges and
// repeatability. Each test seeds its own generator with a fixed number, so a failing run can be
// repeated with the same values. Bounds are asserted inside the draw loops, which ends the test at
// the first bad value; whatever needs the whole sample, such as coverage or spread, is checked
// after the loop.
TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndReachesBothEnds) {
  const struct {
    int min, max;
  } cases[] = {{0, 3}, {-2, 2}, {10, 11}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 2}};
  Random random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random.range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));  // every value came up
  }
}

TEST(RandomTest, EmptyIntegerRangeGivesItsMinimum) {
  // Equal and reversed bounds both count as empty: {5, 2} gives 5, not something between 2 and 5.
  // For {INT_MAX, INT_MIN} the difference max - min would not even fit an int.
  const struct { int min, max; } cases[] = {{5, 5}, {5, 2}, {INT_MAX, INT_MIN}, {-3, -3}};
  Random random(3);
  for (const auto& c : cases) EXPECT_EQ(random.range(c.min, c.max), c.min) << c.min << " " << c.max;
}

TEST(RandomTest, WholeIntegerRangeDoesNotOverflow) {
  Random random(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The width here is 2^32 - 1, more than an int can hold, while INT_MAX itself stays excluded.
    const int value = random.range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysWithinItsBounds) {
  const struct {
    float min, max;
  } cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {2.0f, 2.0f}, {3.0f, 1.0f}, {1e-7f, 2e-7f}};
  Random random(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
    // Unlike the integer ranges, reversed float bounds still span a range: {3, 1} is checked as 1
    // to 3.
    const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
    float smallest = high, largest = low;
    for (int i = 0; i < 2000; ++i) {
      const float value = random.range(c.min, c.max);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      smallest = std::min(smallest, value);
      largest = std::max(largest, value);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LE(smallest, low + (high - low) * 0.05f);
    // For {-5, 5} the largest draw must reach 4.5; for {2, 2} the width is zero, so it must be
    // exactly 2.
    EXPECT_GE(largest, high - (high - low) * 0.05f);
  }
}

TEST(RandomTest, SameSeedRepeatsTheSequence) {
  auto draw = [](Random& random) {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
      // Whole numbers below 1000 are exact in a float, so the sequences can be compared with ==.
      values.push_back(static_cast<float>(random.range(0, 1000)));
      values.push_back(random.value());
    }
    return values;
  };
  Random first(42), second(42), other(43);
  const std::vector<float> sequence = draw(first);

  EXPECT_EQ(draw(second), sequence);
  EXPECT_NE(draw(other), sequence);
  first.seed(42);
  EXPECT_EQ(draw(first), sequence);
}

TEST(RandomTest, CopyGoesOnWithTheSameNumbersOnItsOwn) {
  auto draw = [](Random& random) {
    std::vector<int> values;
    for (int i = 0; i < 20; ++i) values.push_back(random.range(0, 1000000));
    return values;
  };
  Random original(9);
  draw(original);  // somewhere along its sequence
  Random copy(original);
  Random assigned(1);
  assigned = original;

  const std::vector<int> next = draw(original);
  EXPECT_EQ(draw(copy), next);
  EXPECT_EQ(draw(assigned), next);
  // Drawing from one leaves the others where they were.
  const std::vector<int> after = draw(original);
  EXPECT_NE(after, next);
  EXPECT_EQ(draw(copy), after);
}

}  // namespace
