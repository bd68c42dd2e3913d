// The caller-ID partnership played through the real host as an Android app:
// the Java side with its SDK thread, the save file shared by the game and the
// SDK, the menu's offer button. Start-up registration, a menu load launching
// the setup, the SDK's answer on its own thread reaching the game on the main
// thread, rewards without ads, the service turned off and on again, and the
// SDK's state outliving the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "callerid/CallerIdSdkBridge.h"
#include "callerid/SyncMeController.h"
#include "core/StoredKeys.h"
#include "game/GameRunner.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaVm.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr auto kWait = testing_support::kHangBound;

class CallerIdCycleTest : public ::testing::Test {
 protected:
  CallerIdCycleTest() {
    settings.saveFile = dir.path() / "player.db";
    settings.eventLog = dir.path() / "events.jsonl";
    settings.engine.platform = engine::RuntimePlatform::Android;
    settings.callerId.answerDelaySeconds = 0.01;
  }

  // The SDK on real time, as in the desktop client: its answers come on its
  // thread whenever they are ready, frames or not.
  std::unique_ptr<game::GameRunner> Boot(
      game::GameRunner::ServiceClock clock = game::GameRunner::ServiceClock::Real) {
    auto runner = std::make_unique<game::GameRunner>(settings, clock);
    runner->engine().start();
    return runner;
  }
  static javaside::CallerIdSdkSimulation& Sdk(game::GameRunner& runner) {
    return runner.android()->callerIdSdk();
  }
  // Lets the SDK answer, then runs the frame that hands the answer to the game.
  static void Answer(game::GameRunner& runner) {
    ASSERT_TRUE(Sdk(runner).waitForIdle(kWait));
    runner.engine().tick();
  }
  static bool OfferShown(game::GameRunner& runner) {
    return runner.engine().findObject("CallerIdOfferButton")->activeSelf();
  }
  static long Launches(game::GameRunner& runner) {
    const auto calls = runner.android()->vm().calls();
    return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.find("launchSetupForResult") != std::string::npos;
    });
  }

  testing_support::TempDir dir;
  testing_support::LogCapture log;
  game::Settings settings;
};

TEST_F(CallerIdCycleTest, SetupFinishedOnTheSdkThreadTurnsTheAdsOffAndOutlivesTheRun) {
  {
    auto runner = Boot();
    const auto calls = runner->android()->vm().calls();
    // Before the first scene: the configuration, then the result handler.
    const std::string config(java::names::kGameSetupConfig);
    const auto subtitle = std::find(calls.begin(), calls.end(),
                                    config +
                                        ".subtitle = \"Remove Ads, allow Spam Blocker to "
                                        "identify unknown callers and block spam calls\"");
    const auto registered = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.find("registerMessageHandler(<proxy of") != std::string::npos;
    });
    const auto launched =
        std::find(calls.begin(), calls.end(),
                  std::string(java::names::kSetupLauncherCompanion) +
                      ".launchSetupForResult(<com.stagestrike.host.HostActivity>, null, 123)");
    ASSERT_NE(subtitle, calls.end());
    ASSERT_NE(registered, calls.end());
    ASSERT_NE(launched, calls.end());
    EXPECT_LT(subtitle, registered);
    EXPECT_LT(registered, launched);
    EXPECT_TRUE(log->contains("SyncMe setup False"));
    EXPECT_TRUE(log->contains("SyncMe setup Starting"));

    // The answer is given on the SDK's thread; the game sees it only on
    // the main thread, in the next frame.
    std::thread::id raisedOn;
    int raised = 0;
    game::CallerIdSdkBridge::OnSetupDone->add(engine::Callback<>(&raised, "probe", [&] {
      raisedOn = std::this_thread::get_id();
      ++raised;
    }));
    ASSERT_TRUE(Sdk(*runner).waitForIdle(kWait));
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(OfferShown(*runner));
    runner->engine().tick();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_NE(raisedOn, Sdk(*runner).sdkThreadId());
    game::CallerIdSdkBridge::OnSetupDone->remove(engine::Callback<>(&raised, "probe", {}));

    EXPECT_FALSE(OfferShown(*runner));
    EXPECT_TRUE(game::SyncMeController::IsSyncMeSetupDone());
    EXPECT_FALSE(game::SyncMeController::AdsDisabled());
  }
  // The next run asks the SDK, which remembers: no setup screens again.
  auto again = Boot();
  EXPECT_TRUE(log->contains("SyncMe setup True"));
  EXPECT_EQ(Launches(*again), 0);
  EXPECT_FALSE(OfferShown(*again));
  EXPECT_EQ(game::StoredKeys::SyncMeShowAds.Read(), 0);
}

TEST_F(CallerIdCycleTest, TheServiceTurnsOffAndOnAgainFromTheMenu) {
  auto runner = Boot();
  Answer(*runner);
  ASSERT_FALSE(OfferShown(*runner));

  game::SyncMeController::StopSyncMe();
  EXPECT_FALSE(Sdk(*runner).state().showAds);
  Answer(*runner);
  EXPECT_FALSE(Sdk(*runner).state().setupDone);
  EXPECT_TRUE(OfferShown(*runner)) << "a successful unregistration refreshes the menu";
  EXPECT_FALSE(game::SyncMeController::IsSyncMeSetupDone());

  // The offer button turns it on again: the setup screens open once more.
  runner->engine().findObject("CallerIdOfferButton")->getComponent<engine::Button>()->click();
  EXPECT_EQ(Launches(*runner), 2);
  Answer(*runner);
  EXPECT_FALSE(OfferShown(*runner));

  // With the setup done, turning it on puts the SDK's ads back and clears the flag.
  game::StoredKeys::SyncMeShowAds.Write(1);
  EXPECT_TRUE(game::SyncMeController::AdsDisabled());
  game::SyncMeController::ResumeSyncMe();
  EXPECT_TRUE(Sdk(*runner).state().showAds);
  EXPECT_EQ(game::StoredKeys::SyncMeShowAds.Read(), 0);
  EXPECT_EQ(Launches(*runner), 2);
  EXPECT_THAT(log->messages(engine::LogLevel::Error), testing::IsEmpty());
}

TEST_F(CallerIdCycleTest, OnTheSimulatedClockAnAnswerComesAtItsFrameAndNeverBefore) {
  // Headless: the SDK thread runs only at frame boundaries, on the frames'
  // clock. Half a second of answer is 30 frames of 1/60 s, in every run.
  settings.callerId.answerDelaySeconds = 0.5;
  auto runner = Boot(game::GameRunner::ServiceClock::Simulated);
  int frames = 0;
  while (!game::SyncMeController::IsSyncMeSetupDone() && frames < 200) {
    runner->engine().tick();
    ++frames;
  }
  ASSERT_TRUE(game::SyncMeController::IsSyncMeSetupDone());

  // Turning the service off asks the SDK; the game reading the state right
  // away sees it as it was, however long the SDK thread is given.
  game::SyncMeController::StopSyncMe();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(Sdk(*runner).state().setupDone);
  EXPECT_TRUE(game::SyncMeController::IsSyncMeSetupDone());
  EXPECT_FALSE(Sdk(*runner).waitForIdle(kWait)) << "the answer is held for its frame";

  frames = 0;
  while (Sdk(*runner).state().setupDone && frames < 200) {
    runner->engine().tick();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(OfferShown(*runner)) << "the unregistration reached the game in the same frame";
  EXPECT_FALSE(game::SyncMeController::IsSyncMeSetupDone());
  EXPECT_THAT(log->messages(engine::LogLevel::Error), testing::IsEmpty());
}

TEST_F(CallerIdCycleTest, ALeftOrFailedSetupChangesNothingAndTheNextMenuLoadAsksAgain) {
  for (const int result : {0, -2}) {
    SCOPED_TRACE(result);
    settings.callerId.setupResult = result;
    settings.saveFile = dir.path() / ("player" + std::to_string(result) + ".db");
    auto runner = Boot();
    Answer(*runner);
    EXPECT_TRUE(OfferShown(*runner));
    EXPECT_FALSE(game::SyncMeController::IsSyncMeSetupDone());
    runner->engine().scenes().load("menu");
    runner->engine().tick();
    EXPECT_EQ(Launches(*runner), 2);
    EXPECT_EQ(runner->engine().findObjectsOfType<game::SyncMeController>(true).size(), 1u)
        << "back in the menu, the controller is not made twice";
  }
}

TEST_F(CallerIdCycleTest, AFailedUnregistrationLogsItsLineAndKeepsTheService) {
  settings.callerId.unregisterSucceeds = false;
  auto runner = Boot();
  Answer(*runner);
  game::SyncMeController::StopSyncMe();
  Answer(*runner);
  EXPECT_TRUE(log->contains("Unregistered ERROR"));
  EXPECT_TRUE(game::SyncMeController::IsSyncMeSetupDone());
  EXPECT_FALSE(OfferShown(*runner));
}

TEST_F(CallerIdCycleTest, OnTheDesktopThereIsNoJavaSideAndNothingAsksForIt) {
  settings.engine.platform = engine::RuntimePlatform::Desktop;
  auto runner = Boot();
  EXPECT_EQ(runner->android(), nullptr);
  EXPECT_EQ(java::JavaVm::installed(), nullptr);
  runner->engine().runFrames(10);
  EXPECT_TRUE(OfferShown(*runner));
  EXPECT_TRUE(log->contains("SyncMe setup False"));
  EXPECT_THAT(log->messages(engine::LogLevel::Error), testing::IsEmpty());
}

}  // namespace
