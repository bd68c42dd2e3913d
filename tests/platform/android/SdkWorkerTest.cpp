// The SDK thread in stepped mode, on a simulated clock: every task is held
// until the clock settles, even one posted without a delay; a settle runs
// the tasks due by then in due order (posting order at the same moment) on
// the worker's own thread, together with what they post for that moment;
// idle detection answers at once instead of waiting out its timeout. The
// same holds in main-thread mode (the browser build's), where the settling
// thread runs them; both modes run the same tasks at the same frames in the
// same order, and in real time the main-thread mode runs what is due at the
// start of a frame.
#include "platform/android/SdkWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/MainThreadTasks.h"
#include "platform/engine/SimulatedClock.h"
#include "support/LogCapture.h"

using namespace std::chrono_literals;

namespace {

std::chrono::steady_clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

using Mode = javaside::SdkWorker::Mode;

class SteppedWorkerTest : public ::testing::TestWithParam<Mode> {
 protected:
  void Post(const std::string& name, double delaySeconds) {
    worker->post([this, name] { Record(name); }, Seconds(delaySeconds));
  }
  void Record(const std::string& name) {
    std::lock_guard lock(mutex);
    ran.push_back(name);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Ran() {
    std::lock_guard lock(mutex);
    return ran;
  }

  std::shared_ptr<engine::SimulatedClock> clock = std::make_shared<engine::SimulatedClock>();
  std::unique_ptr<javaside::SdkWorker> worker =
      std::make_unique<javaside::SdkWorker>("test thread", clock, GetParam());
  std::mutex mutex;
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
};

TEST_P(SteppedWorkerTest, HoldsEveryTaskUntilTheClockSettles) {
  ASSERT_TRUE(worker->stepped());
  Post("at once", 0.0);
  // Real time passing releases nothing: only a settle does.
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(Ran().empty());
  EXPECT_FALSE(worker->waitForIdle(0ms));

  clock->settle();
  EXPECT_EQ(Ran(), std::vector<std::string>{"at once"});
  EXPECT_TRUE(worker->waitForIdle(0ms));
  // Run on the worker's thread, not on the one that settled; in main-thread
  // mode, on the one that settled.
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads[0], worker->threadId());
  EXPECT_EQ(threads[0] == std::this_thread::get_id(), GetParam() == Mode::MainThread);
}

TEST_P(SteppedWorkerTest, ASettleRunsWhatIsDueByThenInDueOrderAndHoldsTheRest) {
  struct Step {
    double advanceTo;
    std::vector<std::string> ranSoFar;
  };
  Post("c 0.3", 0.3);
  Post("a 0.1", 0.1);
  Post("b 0.2", 0.2);
  Post("a' 0.1", 0.1);  // the same moment as "a": after it, as posted
  const Step steps[] = {
      {0.05, {}},
      {0.1, {"a 0.1", "a' 0.1"}},
      {0.25, {"a 0.1", "a' 0.1", "b 0.2"}},
      {0.25, {"a 0.1", "a' 0.1", "b 0.2"}},
      {1.0, {"a 0.1", "a' 0.1", "b 0.2", "c 0.3"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.advanceTo);
    clock->advanceTo(step.advanceTo);
    EXPECT_EQ(Ran(), step.ranSoFar);
  }
}

TEST_P(SteppedWorkerTest, ATaskPostedByATaskForTheSameMomentRunsInTheSameSettle) {
  worker->post([this] {
    Record("first");
    worker->post([this] {
      Record("posted for now");
      worker->post([this] { Record("posted for now, twice removed"); });
    });
    worker->post([this] { Record("posted for later"); }, Seconds(0.5));
  });
  EXPECT_EQ(clock->settle(), 1) << "one pass ran work, the next found none";
  EXPECT_EQ(Ran(),
            (std::vector<std::string>{"first", "posted for now", "posted for now, twice removed"}));
  EXPECT_FALSE(worker->waitForIdle(0ms)) << "the later one is still held";
  clock->advanceTo(0.49);
  EXPECT_EQ(Ran().size(), 3u);
  clock->advanceTo(0.5);
  EXPECT_EQ(Ran().back(), "posted for later");
  EXPECT_TRUE(worker->waitForIdle(0ms));
}

TEST_P(SteppedWorkerTest, ADelayEndsAtTheFirstFrameAtOrAfterIt) {
  // Frames of 1/60 s, their times summed as the engine sums them: half a
  // second is the 30th frame, not the 31st for a rounding error.
  Post("half a second", 0.5);
  double time = 0.0;
  int frame = 0;
  while (Ran().empty() && frame < 100) {
    time += 1.0 / 60.0;
    ++frame;
    clock->advanceTo(time);
  }
  EXPECT_EQ(frame, 30);
}

TEST_P(SteppedWorkerTest, IdleDetectionDoesNotWaitForTasksOnlyASettleCanRelease) {
  Post("held", 2.0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(worker->waitForIdle(5s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "held work cannot end by waiting";
  clock->advanceTo(2.0);
  EXPECT_TRUE(worker->waitForIdle(0ms));
}

TEST_P(SteppedWorkerTest, StoppingDropsHeldTasksAndLeavesTheClock) {
  Post("never", 0.0);
  worker->stop();
  worker->post([this] { Record("after stop"); });
  EXPECT_EQ(clock->settle(), 0);
  EXPECT_TRUE(Ran().empty());
  worker.reset();
  EXPECT_EQ(clock->settle(), 0) << "a gone worker is not settled";
}

TEST_P(SteppedWorkerTest, AFailingTaskIsLoggedAndTheSettleGoesOn) {
  testing_support::LogCapture log;
  worker->post([] { throw std::runtime_error("broken"); });
  Post("next", 0.0);
  clock->settle();
  EXPECT_EQ(Ran(), std::vector<std::string>{"next"});
  EXPECT_TRUE(log->contains("test thread: a task failed: broken"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SteppedWorkerTest,
                         ::testing::Values(Mode::Thread, Mode::MainThread), [](const auto& info) {
                           return info.param == Mode::Thread ? "OnItsThread" : "OnTheMainThread";
                         });

// What ran at which frame, for a day of SDK work: tasks at odd moments, ties,
// tasks that post for now and for later, one that fails.
std::vector<std::string> FramesOfADay(Mode mode) {
  auto clock = std::make_shared<engine::SimulatedClock>();
  javaside::SdkWorker worker("day", clock, mode);
  std::mutex mutex;
  std::vector<std::string> ran;
  int frame = 0;
  const auto record = [&](const std::string& name) {
    std::lock_guard lock(mutex);
    ran.push_back(std::to_string(frame) + " " + name);
  };
  for (int i = 0; i < 12; ++i) {
    const double delay = (i * 7 % 5) * 0.037;
    worker.post(
        [&, i] {
          record("task " + std::to_string(i));
          if (i % 3 == 0) worker.post([&, i] { record("now after " + std::to_string(i)); });
          if (i % 4 == 1) {
            worker.post([&, i] { record("later after " + std::to_string(i)); }, Seconds(0.05 * i));
          }
          if (i == 5) throw std::runtime_error("task 5 broke");
        },
        Seconds(delay));
  }
  testing_support::LogCapture log;
  double time = 0.0;
  for (frame = 1; frame <= 60; ++frame) {
    time += 1.0 / 60.0;
    clock->advanceTo(time);
  }
  EXPECT_TRUE(log->contains("day: a task failed: task 5 broke"));
  std::lock_guard lock(mutex);
  return ran;
}

TEST(MainThreadWorkerTest, RunsTheSameTasksAtTheSameFramesInTheSameOrderAsTheThread) {
  const std::vector<std::string> threaded = FramesOfADay(Mode::Thread);
  ASSERT_EQ(threaded.size(), 12u + 4u + 3u);
  EXPECT_EQ(threaded.front(), "1 task 0") << "due at once: the first frame's settle";
  EXPECT_EQ(FramesOfADay(Mode::MainThread), threaded);
}

TEST(MainThreadWorkerTest, InRealTimeTheFrameRunsWhatIsDueInPostingOrder) {
  ASSERT_EQ(engine::MainThreadTasks::participants(), 0u);
  std::vector<std::string> ran;
  {
    javaside::SdkWorker worker("real, main thread", nullptr, Mode::MainThread);
    EXPECT_EQ(worker.threadId(), std::this_thread::get_id());
    EXPECT_EQ(engine::MainThreadTasks::participants(), 1u);
    worker.post([&] {
      ran.push_back("first");
      worker.post([&] { ran.push_back("posted by the first"); });
    });
    worker.post([&] { ran.push_back("second"); });
    worker.post([&] { ran.push_back("in an hour"); }, std::chrono::hours(1));
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    engine::MainThreadTasks::run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by the first"}));
    EXPECT_FALSE(worker.waitForIdle(0ms)) << "the hour's task is still queued";
    worker.stop();
    EXPECT_EQ(engine::MainThreadTasks::participants(), 0u) << "a stopped worker leaves the frame";
    engine::MainThreadTasks::run();
  }
  EXPECT_EQ(ran.size(), 3u);
}

TEST(RealTimeWorkerTest, RunsEachTaskWhenItIsDueWithoutAnyClock) {
  javaside::SdkWorker worker("real thread");
  ASSERT_FALSE(worker.stepped());
  std::atomic<int> ran{0};
  worker.post([&] { ++ran; });
  worker.post([&] { ++ran; }, 20ms);
  EXPECT_TRUE(worker.waitForIdle(5s));
  EXPECT_EQ(ran.load(), 2);
}

}  // namespace
