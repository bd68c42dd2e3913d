// The simulated clock: it moves only forward, and a settle calls every
// participant again and again until a whole pass ran nothing, so work one
// participant starts for another at the same moment still runs in it; work
// that never stops starting more is cut off with an error.
#include "platform/engine/SimulatedClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

TEST(SimulatedClockTest, MovesOnlyForwardAndHandsTheNewTimeToEveryone) {
  engine::SimulatedClock clock;
  std::vector<double> seen;
  const std::uint64_t token = clock.join([&](engine::SimulatedClock::Duration now) {
    seen.push_back(std::chrono::duration<double>(now).count());
    return false;
  });
  clock.advanceTo(0.5);
  clock.advanceTo(0.25);  // never back
  EXPECT_DOUBLE_EQ(clock.seconds(), 0.5);
  EXPECT_EQ(seen, (std::vector<double>{0.5, 0.5}));
  clock.leave(token);
  clock.advanceTo(1.0);
  EXPECT_EQ(seen.size(), 2u) << "a participant that left is not called";
}

TEST(SimulatedClockTest, SettlesToAFixedPointAcrossParticipants) {
  // A's work gives B work, which gives A work again, all at the same moment.
  engine::SimulatedClock clock;
  int aPending = 1;
  int bPending = 0;
  std::vector<std::string> order;
  clock.join([&](engine::SimulatedClock::Duration) {
    if (aPending == 0) return false;
    --aPending;
    order.push_back("a");
    if (order.size() < 3) ++bPending;
    return true;
  });
  clock.join([&](engine::SimulatedClock::Duration) {
    if (bPending == 0) return false;
    --bPending;
    order.push_back("b");
    ++aPending;
    return true;
  });
  EXPECT_EQ(clock.settle(), 2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(clock.settle(), 0);
}

TEST(SimulatedClockTest, WorkThatNeverStopsStartingMoreIsCutOffWithAnError) {
  testing_support::LogCapture log;
  engine::SimulatedClock clock;
  clock.join([](engine::SimulatedClock::Duration) { return true; });
  EXPECT_EQ(clock.settle(), engine::SimulatedClock::kMaxPasses);
  EXPECT_FALSE(log->messages(engine::LogLevel::Error).empty());
}

}  // namespace
