// The app-not-responding supervisor: its watchdog against a main thread that
// stops running its frames, and the Java class the game calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/android/AndroidJavaSide.h"
#include "platform/android/AnrWatchdog.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaVm.h"
#include "support/EngineTest.h"
#include "support/Eventually.h"
#include "support/ManualClock.h"

namespace {

using engine::LogLevel;
using javaside::AndroidJavaSide;
using javaside::AnrWatchdog;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testing_support::eventually;
using namespace std::chrono_literals;

// Short enough for a stall to show up inside a test. kStallWarning spells out the same 0.2, so
// changing one means changing the other.
constexpr double kTimeout = 0.2;
const std::string kStallWarning = "ANRSupervisor: the main thread has not answered for 0.2 s";

class AnrWatchdogTest : public testing_support::EngineTest {
 protected:
  std::vector<std::string> warnings() { return log->messages(LogLevel::Warning); }
  std::vector<std::string> recoveries() {
    std::vector<std::string> lines;
    for (const std::string& line : log->messages(LogLevel::Info)) {
      if (line.starts_with("ANRSupervisor: the main thread answered again")) lines.push_back(line);
    }
    return lines;
  }
  // The watchdog's ping is waiting in the dispatcher (nothing else posts there).
  bool pingWaiting() { return host->dispatcher().pendingCount() > 0; }
  // Answers the watchdog's next `pings` pings, each by a frame `after` its
  // posting on the watchdog's clock.
  void answerPings(int pings, AnrWatchdog::Clock::duration after) {
    for (int i = 0; i < pings; ++i) {
      ASSERT_TRUE(eventually([&] { return pingWaiting(); })) << "ping " << i;
      clock.advance(after);
      host->tick();
    }
  }
  // Real time for the watchdog's thread to look again, several times over:
  // only for what must not happen, which no pace can bring about.
  static void letItLook() { std::this_thread::sleep_for(100ms); }

  testing_support::ManualClock clock;
};

TEST_F(AnrWatchdogTest, WarnsOncePerStallAndSaysHowLongItLastedWhenTheMainThreadAnswers) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout, clock.now());
  watchdog.resume();

  // No frames run: the ping stays queued while half a second passes.
  ASSERT_TRUE(eventually([&] { return pingWaiting(); }));
  clock.advance(500ms);
  ASSERT_TRUE(eventually([&] { return !warnings().empty(); }));
  letItLook();
  EXPECT_THAT(warnings(), testing::ElementsAre(kStallWarning));
  EXPECT_EQ(watchdog.stalls(), 1u);
  EXPECT_THAT(recoveries(), IsEmpty());

  host->tick();
  ASSERT_TRUE(eventually([&] { return !recoveries().empty(); }));
  EXPECT_THAT(recoveries(),
              testing::ElementsAre("ANRSupervisor: the main thread answered again after 0.5 s"));

  // Frames again, each within the timeout: no second stall.
  answerPings(10, 100ms);
  EXPECT_THAT(warnings(), SizeIs(1));
  EXPECT_THAT(recoveries(), SizeIs(1));
}

TEST_F(AnrWatchdogTest, AMainThreadThatRunsItsFramesRaisesNothing) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout, clock.now());
  watchdog.resume();
  // Three seconds on the watchdog's clock, every ping answered within 0.15 s.
  answerPings(20, 150ms);
  EXPECT_THAT(warnings(), IsEmpty());
  EXPECT_EQ(watchdog.stalls(), 0u);
}

TEST_F(AnrWatchdogTest, StaysQuietWhileStoppedAndStartsAfreshOnResume) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout, clock.now());
  EXPECT_FALSE(watchdog.isWatching());
  clock.advance(1s);
  letItLook();  // created idle: nothing posted, nothing said
  EXPECT_EQ(host->dispatcher().pendingCount(), 0u);

  watchdog.resume();
  ASSERT_TRUE(eventually([&] { return pingWaiting(); }));
  watchdog.stop();
  clock.advance(1s);
  letItLook();  // the ping posted before the stop is never answered
  EXPECT_THAT(warnings(), IsEmpty());
  host->tick();  // the late ping runs: it counts for nothing
  letItLook();
  EXPECT_THAT(recoveries(), IsEmpty());

  watchdog.resume();
  ASSERT_TRUE(eventually([&] { return pingWaiting(); }));
  clock.advance(200ms);
  ASSERT_TRUE(eventually([&] { return !warnings().empty(); }));
  EXPECT_THAT(warnings(), testing::ElementsAre(kStallWarning));
}

TEST_F(AnrWatchdogTest, DestroyingAStalledWatchdogReturnsPromptly) {
  auto watchdog =
      std::make_unique<AnrWatchdog>(host->sharedDispatcher(), 600.0);  // looks every 100 ms
  watchdog->resume();
  ASSERT_TRUE(eventually([&] { return pingWaiting(); }));
  const auto start = std::chrono::steady_clock::now();
  watchdog.reset();
  // Far below the timeout: the destruction did not wait for it (at once on
  // any machine; the bound only has to tell the two apart).
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  host->tick();  // the orphaned ping finds no watchdog
  EXPECT_THAT(errors(), IsEmpty());
}

// Main-thread mode (the browser build's): the frames themselves are the
// answers; a frame late by the timeout is one stall, told at that frame.
TEST_F(AnrWatchdogTest, OnTheMainThreadAFrameLateByTheTimeoutIsOneStall) {
  AnrWatchdog watchdog(host->sharedDispatcher(), kTimeout, clock.now(),
                       AnrWatchdog::Mode::MainThread);
  clock.advance(1s);
  host->tick();  // created idle: nothing said
  watchdog.resume();
  for (int frame = 0; frame < 10; ++frame) {
    host->tick();
    clock.advance(150ms);
  }
  EXPECT_THAT(warnings(), IsEmpty());
  EXPECT_EQ(host->dispatcher().pendingCount(), 0u) << "no thread, no ping";

  clock.advance(350ms);  // 0.5 s since the last frame
  EXPECT_THAT(warnings(), IsEmpty()) << "nothing speaks while the main thread is silent";
  host->tick();
  EXPECT_THAT(warnings(), testing::ElementsAre(kStallWarning));
  EXPECT_THAT(recoveries(),
              testing::ElementsAre("ANRSupervisor: the main thread answered again after 0.5 s"));
  EXPECT_EQ(watchdog.stalls(), 1u);

  watchdog.stop();
  clock.advance(1s);
  host->tick();
  watchdog.resume();  // afresh: the time stopped does not count
  host->tick();
  clock.advance(199ms);
  host->tick();
  EXPECT_EQ(watchdog.stalls(), 1u);
  clock.advance(200ms);
  host->tick();
  EXPECT_EQ(watchdog.stalls(), 2u);
  EXPECT_THAT(warnings(), SizeIs(2));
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
  call("create");
  EXPECT_EQ(side.watchdog(), first);

  call("resume");
  EXPECT_TRUE(first->isWatching());
  ASSERT_TRUE(eventually([&] { return first->stalls() == 1; }));
  EXPECT_TRUE(log->contains(kStallWarning));

  call("stop");
  EXPECT_FALSE(first->isWatching());
  EXPECT_THAT(vm->calls(), testing::ElementsAre("ANRSupervisor.create()", "ANRSupervisor.create()",
                                                "ANRSupervisor.resume()", "ANRSupervisor.stop()"));
}

}  // namespace
