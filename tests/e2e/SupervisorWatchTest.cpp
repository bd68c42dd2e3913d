// The app-not-responding supervisor as the game uses it on Android: created
// once at start-up, watching only between Start and Stop, and warning when
// the main thread stops answering inside that window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/ANRSupervisorManager.h"
#include "app/GameRunner.h"
#include "platform/java/JavaVm.h"
#include "support/ANRSupervisorManagerTestPeer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kStall = "ANRSupervisor: the main thread has not answered for";

class SupervisorWatchTest : public ::testing::Test {
 protected:
  SupervisorWatchTest() {
    game::ANRSupervisorManagerTestPeer::Reset();
    settings.saveFile = dir.path() / "player.db";
    settings.eventLog = dir.path() / "events.jsonl";
    settings.engine.platform = engine::RuntimePlatform::Android;
    settings.anr.timeoutSeconds = 0.1;
  }
  ~SupervisorWatchTest() override { game::ANRSupervisorManagerTestPeer::Reset(); }

  std::size_t Stalls() const {
    std::size_t count = 0;
    for (const std::string& line : log->messages(engine::LogLevel::Warning)) {
      if (line.starts_with(kStall)) ++count;
    }
    return count;
  }
  // The main thread does nothing for `span` (no frame, no dispatcher).
  static void Stall(std::chrono::milliseconds span) { std::this_thread::sleep_for(span); }

  testing_support::TempDir dir;
  testing_support::LogCapture log;
  game::Settings settings;
};

TEST_F(SupervisorWatchTest, WarnsWhenTheMainThreadStallsWhileWatchingAndStaysQuietOtherwise) {
  game::GameRunner runner(settings);
  runner.engine().start();
  const auto calls = runner.android()->vm().calls();
  EXPECT_THAT(calls, ::testing::Contains("ANRSupervisor.create()"));

  Stall(400ms);  // created but not watching: silence
  runner.engine().tick();
  EXPECT_EQ(Stalls(), 0u);

  game::ANRSupervisorManager::Start();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (Stalls() == 0 && std::chrono::steady_clock::now() < deadline) Stall(10ms);
  EXPECT_EQ(Stalls(), 1u) << "one warning per stall";
  runner.engine().tick();  // the main thread answers the ping
  Stall(50ms);
  bool answered = false;
  for (const std::string& line : log->messages(engine::LogLevel::Info)) {
    answered = answered || line.starts_with("ANRSupervisor: the main thread answered again");
  }
  EXPECT_TRUE(answered);

  game::ANRSupervisorManager::Stop();
  Stall(400ms);
  EXPECT_EQ(Stalls(), 1u) << "a stopped supervisor says nothing";
  EXPECT_THAT(log->messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(SupervisorWatchTest, WhileTheFramesKeepComingNothingIsReported) {
  settings.anr.timeoutSeconds = 0.5;  // far above a frame, even on a loaded machine
  game::GameRunner runner(settings);
  runner.engine().start();
  game::ANRSupervisorManager::Start();
  const auto until = std::chrono::steady_clock::now() + 500ms;
  while (std::chrono::steady_clock::now() < until) {
    runner.engine().tick();
    Stall(5ms);
  }
  game::ANRSupervisorManager::Stop();
  EXPECT_EQ(Stalls(), 0u);
}

}  // namespace
