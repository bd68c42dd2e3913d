/*
 * Drives SyncMeController through scene loads, its static calls and frame ticks, and judges it by
 * its log lines, the calls that reach Java and the flag kept in StoredData. A test sets java.state
 * to what the SDK shall report, acts, and then compares the journal or the log. An answer from the
 * SDK takes two steps: answerUnregister or answerSetup gives it, and the next host->tick() runs
 * the listeners. A test that needs another frame time replaces the engine before it makes the
 * controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "callerid/CallerIdFixture.h"
#include "callerid/SetupResultHandler.h"
#include "callerid/SyncMeController.h"
#include "platform/engine/StoredData.h"

namespace callerid_testing {
namespace {

namespace names = java::names;
using engine::Ref;
using game::CallerIdSdkBridge;
using game::SyncMeController;

// The rule opens and closes a status summary, and a whole summary is one log entry, so counting
// the entries found by this text counts summaries, not rules.
const std::string kRule(46, '-');

class SyncMeControllerTest : public CallerIdFixture {
 protected:
  // The debug switch is set after the component is added, so it governs what the controller does
  // on later frames.
  Ref<SyncMeController> makeController(bool debugStatus = false) {
    Ref<engine::GameObject> object = make("SyncMe");
    Ref<SyncMeController> controller = object->addComponent<SyncMeController>();
    controller->_debugStatus = debugStatus;
    return controller;
  }

  // An empty scene of each name in the build.
  void buildScenes(const std::vector<std::string>& sceneNames) {
    for (const std::string& name : sceneNames)
      host->scenes().addToBuild(name, [](engine::Engine&) {});
  }

  // The frames among the next `frames` that logged a status summary.
  std::vector<int> summaryFrames(int frames) {
    std::vector<int> logged;
    for (int frame = 1; frame <= frames; ++frame) {
      // The log keeps earlier summaries, so only growth during a tick marks a frame. Frames are
      // numbered from 1 at this call, not from the engine's start.
      const std::size_t before = infoLines(kRule).size();
      host->tick();
      if (infoLines(kRule).size() > before) logged.push_back(frame);
    }
    return logged;
  }
};

// One scene load: the setup state the SDK reports, and the launches and log lines, in order, that
// this load alone must cause.
struct SceneLoadCase {
  const char* scene;
  bool setupDone;
  int launches;
  std::vector<std::string> lines;
};

// The match on "menu" is case-sensitive and also holds inside a longer name: "main_menu_2"
// launches the setup, "Menu" does not. The state line comes for other scenes too; "Starting"
// follows only where the name matches and the setup is not done.
TEST_F(SyncMeControllerTest, MenuScenesLaunchTheSetupUntilItIsDone) {
  const std::vector<SceneLoadCase> cases = {
      {"menu", false, 1, {"SyncMe setup False", "SyncMe setup Starting"}},
      {"Menu", false, 0, {"SyncMe setup False"}},
      {"main_menu_2", false, 1, {"SyncMe setup False", "SyncMe setup Starting"}},
      {"Lvl_Select", false, 0, {"SyncMe setup False"}},
      {"menu", true, 0, {"SyncMe setup True"}},
  };
  onAndroid();
  buildScenes({"menu", "Menu", "main_menu_2", "Lvl_Select"});
  const Ref<SyncMeController> controller = makeController();
  for (const SceneLoadCase& c : cases) {
    java.state.setupDone = c.setupDone;
    // Launches and log lines add up over the loads of the one controller, so both start afresh for
    // each case.
    java.launches = 0;
    log->clear();
    host->scenes().load(c.scene);
    EXPECT_EQ(java.launches, c.launches) << c.scene;
    EXPECT_EQ(infoLines("SyncMe"), c.lines) << c.scene;
  }
  EXPECT_TRUE(controller.exists()) << "kept across every load";
  EXPECT_TRUE(errors().empty());
}

TEST_F(SyncMeControllerTest, EveryMenuLoadLaunchesTheSetupAgainWhileItIsNotDone) {
  onAndroid();
  buildScenes({"menu", "Level1"});
  makeController();
  for (const char* scene : {"menu", "Level1", "menu", "menu"}) host->scenes().load(scene);
  // Three of the four loads are of "menu"; Level1 adds nothing, and loading "menu" twice in a row
  // counts twice.
  EXPECT_EQ(java.launches, 3);
  java.state.setupDone = true;
  host->scenes().load("menu");
  EXPECT_EQ(java.launches, 3);
}

// Without onAndroid() the setup reads as not done and the start is still logged, so the log line
// alone does not prove a launch; the Java call count does.
TEST_F(SyncMeControllerTest, OffAndroidAMenuLoadLogsTheStartButCallsNoJava) {
  buildScenes({"menu"});
  makeController();
  host->scenes().load("menu");
  EXPECT_EQ(infoLines("SyncMe"),
            (std::vector<std::string>{"SyncMe setup False", "SyncMe setup Starting"}));
  EXPECT_EQ(java.vm->callCount(), 0u);
}

// StopSyncMe takes the listeners as they are when it is called: "before" is in the list by then
// and runs, "after" joins while the answer is pending and does not.
TEST_F(SyncMeControllerTest, StoppingTurnsAdsOffThenUnregistersWithTheListenersOfThatMoment) {
  onAndroid();
  java.state.setupDone = true;
  java.state.showAds = true;
  std::vector<std::string> ran;
  SyncMeController::OnUnregistered->add(
      engine::Callback<>(this, "before", [&] { ran.push_back("before"); }));

  SyncMeController::StopSyncMe();
  SyncMeController::OnUnregistered->add(
      engine::Callback<>(this, "after", [&] { ran.push_back("after"); }));

  EXPECT_EQ(calls(), Joined(OnInstance(".setShowAds(false)"),
                            OnInstance(".unregister(<proxy of " +
                                       std::string(names::kUnregisterCallback) + ">)")));
  EXPECT_FALSE(java.state.showAds);
  java.answerUnregister(true);
  // The answer alone runs nothing; the listeners wait for the next tick.
  EXPECT_TRUE(ran.empty());
  host->tick();
  EXPECT_EQ(ran, std::vector<std::string>{"before"});
  EXPECT_FALSE(SyncMeController::IsSyncMeSetupDone());
  // hasKey tells a flag that was never written from a stored 0, which reads the same through a
  // default of 0.
  EXPECT_EQ(engine::StoredData::hasKey("SyncMeShowAds"), false) << "the flag is not touched";
}

TEST_F(SyncMeControllerTest, StoppingWithNoListenerStillUnregisters) {
  onAndroid();
  java.state.setupDone = true;
  java.state.registered = true;
  SyncMeController::StopSyncMe();
  // Ends the test here if no callback was handed over, before an answer is tried.
  ASSERT_NE(java.unregisterCallback, nullptr);
  java.answerUnregister(true);
  host->tick();
  EXPECT_FALSE(java.state.registered);
  EXPECT_TRUE(errors().empty());
  // Success writes no line with this text; only a failure does.
  EXPECT_TRUE(infoLines("Unregistered").empty());
}

TEST_F(SyncMeControllerTest, AFailedUnregistrationLogsItsLineAndRunsNoListener) {
  onAndroid();
  java.state.setupDone = true;
  int refreshed = 0;
  SyncMeController::OnUnregistered->add(engine::Callback<>(this, "menu", [&] { ++refreshed; }));
  SyncMeController::StopSyncMe();
  java.answerUnregister(false);
  host->tick();
  EXPECT_EQ(infoLines("Unregistered"), std::vector<std::string>{"Unregistered ERROR"});
  // Checked after the tick that would have run the listener, so 0 means refused and not merely
  // late.
  EXPECT_EQ(refreshed, 0);
}

TEST_F(SyncMeControllerTest, ResumingWithTheSetupDoneTurnsAdsOnAndClearsTheFlag) {
  onAndroid();
  java.state.setupDone = true;
  // Ads start off, so the true checked below can only come from the resume.
  java.state.showAds = false;
  engine::StoredData::setInt("SyncMeShowAds", 1);

  SyncMeController::ResumeSyncMe();

  EXPECT_EQ(calls(), Joined(OnInstance(".isSetupDone()"), OnInstance(".setShowAds(true)")));
  EXPECT_TRUE(java.state.showAds);
  // The default of -1 tells a flag written back to 0 from one that was removed.
  EXPECT_EQ(engine::StoredData::getInt("SyncMeShowAds", -1), 0);
  EXPECT_EQ(java.launches, 0);
}

// The launch takes the place of both resume steps: neither the SDK's ads nor the stored flag
// changes, so ads still count as disabled afterwards.
TEST_F(SyncMeControllerTest, ResumingWithoutTheSetupLaunchesItAndLeavesTheFlag) {
  onAndroid();
  engine::StoredData::setInt("SyncMeShowAds", 1);

  SyncMeController::ResumeSyncMe();

  EXPECT_EQ(infoLines("SyncMe"), std::vector<std::string>{"SyncMe setup Starting"});
  EXPECT_EQ(java.launches, 1);
  EXPECT_EQ(engine::StoredData::getInt("SyncMeShowAds", -1), 1);
  EXPECT_TRUE(java.state.showAds) << "the SDK's ads are not touched";
}

TEST_F(SyncMeControllerTest, SyncMeInitLogsDoneOrStartsTheSetup) {
  onAndroid();
  SyncMeController::SyncMeInit();
  java.state.setupDone = true;
  SyncMeController::SyncMeInit();
  EXPECT_EQ(infoLines("SyncMe"),
            (std::vector<std::string>{"SyncMe setup Starting", "SyncMe setup done"}));
  EXPECT_EQ(java.launches, 1);
}

// The key speaks of showing ads, yet a stored 1 means disabled. The 2 shows that the comparison is
// with exactly 1, not with any non-zero value.
TEST_F(SyncMeControllerTest, TheAdsFlagIsDisabledOnlyAtOne) {
  EXPECT_EQ(SyncMeController::GetAdsKey(), "SyncMeShowAds");
  EXPECT_FALSE(SyncMeController::AdsDisabled()) << "absent reads 0";
  for (const auto& [stored, disabled] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}}) {
    engine::StoredData::setInt("SyncMeShowAds", stored);
    EXPECT_EQ(SyncMeController::AdsDisabled(), disabled) << stored;
  }
}

TEST_F(SyncMeControllerTest, WithFrameTimesOf0Point4TheSummaryComesEveryThirdFrame) {
  // Two frames add up to 0.8 seconds and three to 1.2, so a summary falls due above 0.8 seconds
  // and by 1.2 at the latest.
  replaceEngine(engine::EngineConfig{.frameSeconds = 0.4});
  onAndroid();
  java.state.sdkInitialized = true;
  java.state.registered = true;
  java.state.gdprCountry = true;
  makeController(true);

  EXPECT_EQ(summaryFrames(9), (std::vector<int>{3, 6, 9}));
  // Each value line ends in a space before its line break, and the comparison is exact.
  const std::string expected = kRule + "\n" +
                               "Sync me SDK init True \n"
                               "setup done False \n"
                               "registered True \n"
                               "ads consented granted False \n"
                               "GDPR country True \n"
                               "Logged to google False \n"
                               "Ads disabled False \n" +
                               kRule;
  EXPECT_EQ(infoLines(kRule), std::vector<std::string>(3, expected));
}

TEST_F(SyncMeControllerTest, TheSummaryAsksTheSdkInTheOrderOfItsLines) {
  // One frame of 1.5 seconds is long enough for a summary, so a single tick does.
  replaceEngine(engine::EngineConfig{.frameSeconds = 1.5});
  onAndroid();
  makeController(true);
  clearCalls();
  host->tick();
  // Six queries serve seven lines: the ads line comes from StoredData and leaves no trace in the
  // journal. Initialization is asked of the Companion, the rest of the instance.
  const std::vector<std::string> expected =
      Joined(Joined(Joined({Line(names::kCallerIdSdk, ".Companion"),
                            Line(names::kCallerIdSdkCompanion, ".isInitialized()")},
                           OnInstance(".isSetupDone()")),
                    Joined(OnInstance(".isRegistered()"), OnInstance(".isAdsConsentGranted()"))),
             Joined(OnInstance(".isGdprCountry()"), OnInstance(".isLoggedInToGoogle()")));
  EXPECT_EQ(calls(), expected);
}

TEST_F(SyncMeControllerTest, TheStoredFlagAtOneShowsAsAdsDisabledInTheSummary) {
  replaceEngine(engine::EngineConfig{.frameSeconds = 0.4});
  onAndroid();
  java.state.setupDone = true;
  engine::StoredData::setInt("SyncMeShowAds", 1);
  makeController(true);

  host->runFrames(3);
  const std::vector<std::string> summaries = infoLines(kRule);
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_NE(summaries.front().find("setup done True \n"), std::string::npos);
  EXPECT_NE(summaries.front().find("Ads disabled True \n"), std::string::npos);
  EXPECT_TRUE(SyncMeController::AdsDisabled());
}

// With the switch on, nine such frames bring three summaries. The call count shows that the values
// are not even read when nothing is logged.
TEST_F(SyncMeControllerTest, WithoutDebugStatusNoSummaryAndNoQueries) {
  replaceEngine(engine::EngineConfig{.frameSeconds = 0.4});
  onAndroid();
  makeController(false);
  EXPECT_TRUE(summaryFrames(9).empty());
  EXPECT_EQ(java.vm->callCount(), 0u);
}

TEST_F(SyncMeControllerTest, CheckLockLogsNowAndOnceMoreWhenTheSetupCompletes) {
  onAndroid();
  CallerIdSdkBridge::RegisterStartUp(*host);
  host->start();

  SyncMeController::CheckLock();
  SyncMeController::CheckLock();
  EXPECT_EQ(game::CallerIdSdkBridge::OnSetupDone->size(), 1u) << "waits once, however often asked";

  java.state.setupDone = true;
  java.answerSetup(game::SetupResultHandler::CID_SETUP_RESULT_OK);
  host->tick();
  // Two lines come from the two calls and the third from the one listener they share; a listener
  // per call would make it 4.
  EXPECT_EQ(log->count("SyncMe disabled show ads"), 3u);
  EXPECT_TRUE(game::CallerIdSdkBridge::OnSetupDone->empty());
}

}  // namespace
}  // namespace callerid_testing
