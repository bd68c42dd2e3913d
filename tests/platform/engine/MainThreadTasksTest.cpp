// The main thread's own list of work that stands in for threads: each
// participant runs once per call, in joining order; one that leaves (even
// while the list runs) is not called again, one that joins meanwhile waits
// for the next call, and one that throws is logged while the rest still run.
#include "platform/engine/MainThreadTasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

using engine::MainThreadTasks;

TEST(MainThreadTasksTest, EachRunCallsEveryParticipantOnceInJoiningOrder) {
  testing_support::LogCapture log;
  std::vector<std::string> calls;
  std::uint64_t third = 0;
  std::uint64_t late = 0;
  const std::uint64_t first = MainThreadTasks::join([&] {
    calls.push_back("first");
    MainThreadTasks::leave(third);  // leaves before its turn in this run
    if (late == 0) late = MainThreadTasks::join([&] { calls.push_back("late"); });
  });
  const std::uint64_t second = MainThreadTasks::join([&] {
    calls.push_back("second");
    throw std::runtime_error("the second broke");
  });
  third = MainThreadTasks::join([&] { calls.push_back("third"); });
  const std::uint64_t fourth = MainThreadTasks::join([&] { calls.push_back("fourth"); });

  MainThreadTasks::run();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "fourth"}));
  EXPECT_TRUE(log->contains("a main-thread task failed: the second broke"));

  calls.clear();
  MainThreadTasks::run();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "fourth", "late"}));

  for (const std::uint64_t token : {first, second, fourth, late}) MainThreadTasks::leave(token);
  EXPECT_EQ(MainThreadTasks::participants(), 0u);
  calls.clear();
  MainThreadTasks::run();
  EXPECT_TRUE(calls.empty());
}

TEST(MainThreadTasksTest, EachThreadHasItsOwnList) {
  const std::uint64_t token = MainThreadTasks::join([] {});
  std::size_t elsewhere = 1;
  std::thread([&] { elsewhere = MainThreadTasks::participants(); }).join();
  EXPECT_EQ(elsewhere, 0u);
  EXPECT_EQ(MainThreadTasks::participants(), 1u);
  MainThreadTasks::leave(token);
}

}  // namespace
