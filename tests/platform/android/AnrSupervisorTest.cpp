// The app-not-responding supervisor: its watchdog against a main thread that
// stops running its frames, and the Java class the game calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "RecordingProxy.h"
#include "platform/android/AndroidJavaSide.h"
#include "platform/android/AnrWatchdog.h"
#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaVm.h"
#include "support/EngineTest.h"

namespace {

using engine::LogLevel;
using javaside::AndroidJavaSide;
using javaside::AnrWatchdog;
using javaside_testing::eventually;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace std::chrono_literals;

// Short enough for a stall to show up inside a test. kStallWarning spells out the same 0.2, so
// changing one means changing the other.
constexpr double kTimeout = 0.2;
const std::string kStallWarning = "ANRSupervisor: the main thread has not answered for 0.2 s";

// The test's own thread plays the main thread: the watchdog posts its ping to the host's
// dispatcher, and the ping runs when a test calls host->tick(). Leaving tick() out is therefore
// how a test stalls the main thread.
class AnrWatchdogTest : public testing_support::EngineTest {
 protected:
  std::vector<std::string> warnings() { return log->messages(LogLevel::Warning); }
  // Matches by prefix because the line ends with a measured duration that differs from run to run.
  std::vector<std::string> recoveries() {
    std::vector<std::string> lines;
    for (const std::string& line : log->messages(LogLevel::Info)) {
      if (line.starts_with("ANRSupervisor: the main thread answered again")) lines.push_back(line);
    }
    return lines;
  }
  // Runs frames for `duration` of real time, one every few milliseconds.
  void runFrames(std::chrono::milliseconds duration) {
    // Ticks come about 5 ms apart, far below the 200 ms timeout, so a ping waits for a small
    // fraction of the time that would count as a stall.
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
      host->tick();
      std::this_thread::sleep_for(5ms);
    }
  }
};

TEST_F(AnrWatchdogTest, WarnsOncePerStallAndSaysHowLongItLastedWhenTheMainThreadAnswers) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout);
  watchdog.resume();

  // No frames run: the ping stays queued.
  ASSERT_TRUE(eventually([&] { return !warnings().empty(); }, 3000ms));
  // Waits longer than one more timeout (300 ms against 200 ms), so a watchdog that repeated its
  // warning every timeout would be caught with a second line.
  std::this_thread::sleep_for(300ms);
  EXPECT_THAT(warnings(), testing::ElementsAre(kStallWarning));
  EXPECT_EQ(watchdog.stalls(), 1u);
  EXPECT_THAT(recoveries(), IsEmpty());

  // One frame is enough, since it runs the queued ping. The recovery line is then polled for
  // instead of being expected as soon as tick() returns.
  host->tick();
  ASSERT_TRUE(eventually([&] { return !recoveries().empty(); }, 3000ms));
  // rfind finds the last "after " and the 6 skips its length. From "after 0.5 s" this leaves "0.5
  // s", where stod reads 0.5 and stops at the space.
  const std::string recovery = recoveries().front();
  // "... answered again after 0.5 s": at least the timeout plus the wait above.
  const double lasted = std::stod(recovery.substr(recovery.rfind("after ") + 6));
  EXPECT_GE(lasted, 0.5);

  // Two timeouts' worth of running frames: the stall that ended must not be reported again, and no
  // new one may begin.
  runFrames(400ms);
  EXPECT_THAT(warnings(), SizeIs(1));
  EXPECT_THAT(recoveries(), SizeIs(1));
}

TEST_F(AnrWatchdogTest, AMainThreadThatRunsItsFramesRaisesNothing) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout);
  watchdog.resume();
  runFrames(600ms);
  EXPECT_THAT(warnings(), IsEmpty());
  EXPECT_EQ(watchdog.stalls(), 0u);
}

TEST_F(AnrWatchdogTest, StaysQuietWhileStoppedAndStartsAfreshOnResume) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout);
  EXPECT_FALSE(watchdog.isWatching());
  std::this_thread::sleep_for(300ms);  // created idle: nothing posted, nothing said
  EXPECT_EQ(host->dispatcher().pendingCount(), 0u);

  watchdog.resume();
  // Makes sure a ping is really in the queue before stop(); otherwise the steps below would pass
  // without testing a ping that outlives the stop.
  ASSERT_TRUE(eventually([&] { return host->dispatcher().pendingCount() > 0; }, 1000ms));
  watchdog.stop();
  std::this_thread::sleep_for(400ms);  // the ping posted before the stop is never answered
  EXPECT_THAT(warnings(), IsEmpty());
  host->tick();  // the late ping runs: it counts for nothing
  std::this_thread::sleep_for(100ms);
  EXPECT_THAT(recoveries(), IsEmpty());

  // The second resume has to time a new ping of its own. ElementsAre over the whole log also shows
  // that the first round added no warning.
  watchdog.resume();
  ASSERT_TRUE(eventually([&] { return !warnings().empty(); }, 3000ms));
  EXPECT_THAT(warnings(), testing::ElementsAre(kStallWarning));
}

TEST_F(AnrWatchdogTest, DestroyingAStalledWatchdogReturnsPromptly) {
  const auto start = std::chrono::steady_clock::now();
  {
    // With a 60 s timeout, a destructor that waited for the ping or the timeout would far exceed
    // the 1000 ms allowed below.
    AnrWatchdog watchdog(host->sharedDispatcher(), 60.0);  // checks every 100 ms
    watchdog.resume();
    ASSERT_TRUE(eventually([&] { return host->dispatcher().pendingCount() > 0; }, 1000ms));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
  host->tick();  // the orphaned ping finds no watchdog
  EXPECT_THAT(errors(), IsEmpty());
}

// The Java class as the game reaches it.
class AnrSupervisorTest : public testing_support::EngineTest {
 protected:
  // side is built from *vm, so vm must stay declared before it. That order also destroys side
  // first, while the VM object still exists.
  AnrSupervisorTest()
      : vm(std::make_shared<java::JavaVm>()),
        side(*vm, host->sharedDispatcher(), AndroidJavaSide::Options{kTimeout}) {
    java::JavaVm::install(vm);
  }
  ~AnrSupervisorTest() override { java::JavaVm::install(nullptr); }

  // The class is looked up by name alone, which is why the fixture installs its VM first. If
  // callStatic throws, release() is skipped and unwinding has to give the handle back; the
  // illegal-state test checks this with openHandles().
  void call(const char* method) {
    java::JavaClassRef supervisor(java::names::kAnrSupervisor);
    supervisor.callStatic(method);
    supervisor.release();
  }

  std::shared_ptr<java::JavaVm> vm;
  AndroidJavaSide side;
};

TEST_F(AnrSupervisorTest, ResumeOrStopBeforeCreateIsAnIllegalState) {
  for (const char* method : {"resume", "stop"}) {
    try {
      call(method);
      ADD_FAILURE() << method << " did not raise";
    } catch (const java::JavaError& error) {
      EXPECT_THAT(error.what(), HasSubstr("IllegalStateException"));
      EXPECT_THAT(error.what(),
                  HasSubstr(std::string("ANRSupervisor.") + method + " before create"));
    }
  }
  // A refused call must leave nothing behind: no watchdog made on the side, and no handle left
  // open by the exception.
  EXPECT_EQ(side.watchdog(), nullptr);
  EXPECT_EQ(vm->openHandles(), 0);
}

TEST_F(AnrSupervisorTest, CreateOnceThenResumeAndStopDriveTheWatchdog) {
  call("create");
  const std::shared_ptr<AnrWatchdog> first = side.watchdog();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isWatching());
  // A second create must keep the existing watchdog. Comparing the pointers shows this, where a
  // non-null check would also accept a replacement.
  call("create");
  EXPECT_EQ(side.watchdog(), first);

  call("resume");
  EXPECT_TRUE(first->isWatching());
  // No frame runs in this test, so the ping stays unanswered and the count reaches 1 and stays
  // there for the poll to see.
  ASSERT_TRUE(eventually([&] { return first->stalls() == 1; }, 3000ms));
  EXPECT_TRUE(log->contains(kStallWarning));

  call("stop");
  EXPECT_FALSE(first->isWatching());
  EXPECT_THAT(vm->calls(), testing::ElementsAre("ANRSupervisor.create()", "ANRSupervisor.create()",
                                                "ANRSupervisor.resume()", "ANRSupervisor.stop()"));
}

}  // namespace
