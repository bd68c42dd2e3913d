// The app-not-responding supervisor as the game uses it on Android: created
// once at start-up, watching only between Start and Stop, and warning when
// the main thread stops answering inside that window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ads/ANRSupervisorManager.h"
#include "game/GameRunner.h"
#include "platform/android/AndroidJavaSide.h"
#include "platform/android/AnrWatchdog.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaVm.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::eventually;

constexpr std::string_view kStall = "ANRSupervisor: the main thread has not answered for";

// The supervisor's watchdog reads a clock of the test's own: how long the
// main thread stays silent is what the test says, however fast the machine.
class SupervisorWatchTest : public ::testing::Test {
 protected:
  SupervisorWatchTest() {
    settings.saveFile = dir.path() / "player.db";
    settings.eventLog = dir.path() / "events.jsonl";
    settings.engine.platform = engine::RuntimePlatform::Android;
    settings.anr.timeoutSeconds = 0.1;
  }

  // The game on the test's clock, started.
  std::unique_ptr<game::GameRunner> Boot() {
    auto runner = std::make_unique<game::GameRunner>(settings);
    runner->android()->javaSide().setSupervisorClock(clock.now());
    runner->engine().start();
    return runner;
  }
  std::size_t Stalls() const {
    std::size_t count = 0;
    for (const std::string& line : log->messages(engine::LogLevel::Warning)) {
      if (line.starts_with(kStall)) ++count;
    }
    return count;
  }
  bool Answered() const {
    for (const std::string& line : log->messages(engine::LogLevel::Info)) {
      if (line.starts_with("ANRSupervisor: the main thread answered again")) return true;
    }
    return false;
  }
  // Real time for the watchdog's thread to look again, several times over:
  // only for what must not happen, which no pace can bring about.
  static void LetItLook() { std::this_thread::sleep_for(100ms); }

  testing_support::TempDir dir;
  testing_support::LogCapture log;
  game::Settings settings;
  testing_support::ManualClock clock;
};

TEST_F(SupervisorWatchTest, WarnsWhenTheMainThreadStallsWhileWatchingAndStaysQuietOtherwise) {
  auto runner = Boot();
  const auto calls = runner->android()->vm().calls();
  EXPECT_THAT(calls, ::testing::Contains("ANRSupervisor.create()"));
  const auto watchdog = runner->android()->javaSide().watchdog();
  ASSERT_NE(watchdog, nullptr);

  clock.advance(1s);  // created but not watching: silence
  LetItLook();
  runner->engine().tick();
  EXPECT_EQ(Stalls(), 0u);

  // Watching, and no frame while the time goes on: one stall, however long.
  game::ANRSupervisorManager::Start();
  ASSERT_TRUE(eventually([&] {
    clock.advance(20ms);
    return Stalls() > 0;
  }));
  clock.advance(1s);
  LetItLook();
  EXPECT_EQ(Stalls(), 1u) << "one warning per stall";
  EXPECT_EQ(watchdog->stalls(), 1u);

  runner->engine().tick();  // the main thread answers the ping
  EXPECT_TRUE(eventually([&] { return Answered(); }));

  game::ANRSupervisorManager::Stop();
  clock.advance(1s);
  LetItLook();
  EXPECT_EQ(watchdog->stalls(), 1u) << "a stopped supervisor says nothing";
  EXPECT_EQ(Stalls(), 1u);
  EXPECT_THAT(log->messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(SupervisorWatchTest, WhileTheFramesKeepComingNothingIsReported) {
  auto runner = Boot();
  game::ANRSupervisorManager::Start();
  // Ten seconds on the watchdog's clock, a frame every 1/60 s of it: every
  // ping is answered within a frame, far inside the timeout.
  for (int frame = 0; frame < 600; ++frame) {
    clock.advance(std::chrono::microseconds(16667));
    runner->engine().tick();
    if (frame % 10 == 0) std::this_thread::sleep_for(1ms);  // time for the pings to go out
  }
  game::ANRSupervisorManager::Stop();
  EXPECT_EQ(Stalls(), 0u);
  EXPECT_EQ(runner->android()->javaSide().watchdog()->stalls(), 0u);
}

}  // namespace
