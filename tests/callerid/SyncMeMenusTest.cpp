/*
 * Shows and hides panels whose components read the SDK's state, and checks which objects each
 * component leaves switched on. The menu and the settings listen to OnSetupDone and OnUnregistered
 * while shown, the indicator follows the SDK frame by frame, and the label components read the
 * state at a show. A test fills the fields on a hidden panel, sets java.state, shows the panel and
 * compares. SDK answers reach the listeners on the next host->tick(), so their effect is checked
 * only after one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "callerid/CallerIdFixture.h"
#include "callerid/SetupResultHandler.h"
#include "callerid/SyncMeMenuController.h"
#include "callerid/SyncMeSettings.h"
#include "callerid/SyncMeSettingsController.h"
#include "callerid/SyncMeUIController.h"
#include "callerid/SyncMeWeaponUI.h"
#include "platform/engine/StoredData.h"
#include "platform/engine/Text.h"

namespace callerid_testing {
namespace {

namespace names = java::names;
using engine::GameObject;
using engine::Ref;
using game::CallerIdSdkBridge;
using game::SyncMeController;

class SyncMeMenusTest : public CallerIdFixture {
 protected:
  void SetUp() override {
    // The base comes first because the steps below use the host it provides. The journal is
    // cleared last, so a test sees its own calls and none from the start.
    CallerIdFixture::SetUp();
    onAndroid();
    CallerIdSdkBridge::RegisterStartUp(*host);
    host->start();
    clearCalls();
  }

  // A hidden panel carrying T; shown by the test once its fields are set.
  template <typename T>
  Ref<T> onHiddenPanel(const std::string& name) {
    panel = make(name);
    // Hidden before the component is added, so that it is not enabled while its fields are still
    // unset. A second call in one test would replace `panel`.
    panel->setActive(false);
    return panel->addComponent<T>();
  }

  // A shown object that the component switches.
  Ref<GameObject> shown(const std::string& name) { return make(name); }

  void finishSetup() {
    // The state is set before the answer because the listeners get no argument and ask the SDK
    // again when the tick runs them.
    java.state.setupDone = true;
    java.answerSetup(game::SetupResultHandler::CID_SETUP_RESULT_OK);
    host->tick();
  }

  void unregisterFromTheMenu() {
    // Has to come first: it hands over the callback that the answer goes to and fixes the
    // listeners that will run.
    SyncMeController::StopSyncMe();
    java.answerUnregister(true);
    host->tick();
  }

  bool listening(const engine::Callback<>& refresh) const {
    return CallerIdSdkBridge::OnSetupDone->contains(refresh) &&
           SyncMeController::OnUnregistered->contains(refresh);
  }

  // How often the journal asked whether the setup is done.
  long setupQueries() const {
    // Whole lines are compared, so other calls on the same class do not count. The number runs
    // from the last clearCalls().
    const std::vector<std::string> journal = calls();
    return std::count(journal.begin(), journal.end(), Line(names::kCallerIdSdk, ".isSetupDone()"));
  }

  // Set by onHiddenPanel and empty until then; showing and hiding it enables and disables the
  // component under test.
  Ref<GameObject> panel;
};

// The button is the inverse of the setup state. The panel stays shown throughout, so the second
// and third changes must come through the listeners and not through a new show.
TEST_F(SyncMeMenusTest, TheMenuButtonFollowsTheSetupOnEnableOnSetupDoneAndOnUnregistered) {
  const Ref<game::SyncMeMenuController> menu = onHiddenPanel<game::SyncMeMenuController>("Menu");
  menu->_menuButton = shown("JoinButton");

  panel->setActive(true);
  EXPECT_TRUE(menu->_menuButton->activeSelf()) << "setup not done: the invitation shows";

  finishSetup();
  EXPECT_FALSE(menu->_menuButton->activeSelf());

  unregisterFromTheMenu();
  EXPECT_TRUE(menu->_menuButton->activeSelf());
  EXPECT_TRUE(errors().empty());
}

TEST_F(SyncMeMenusTest, TheMenuListensExactlyWhileActive) {
  const Ref<game::SyncMeMenuController> menu = onHiddenPanel<game::SyncMeMenuController>("Menu");
  menu->_menuButton = shown("JoinButton");
  // Adding the component to a hidden panel registers no listener yet.
  EXPECT_TRUE(CallerIdSdkBridge::OnSetupDone->empty());

  panel->setActive(true);
  EXPECT_EQ(CallerIdSdkBridge::OnSetupDone->size(), 1u);
  EXPECT_EQ(SyncMeController::OnUnregistered->size(), 1u);

  panel->setActive(false);
  EXPECT_TRUE(CallerIdSdkBridge::OnSetupDone->empty());
  EXPECT_TRUE(SyncMeController::OnUnregistered->empty());

  // A setup finished while hidden is read on the next show.
  finishSetup();
  // The listener was gone when the answer came, so the button still has its old state.
  EXPECT_TRUE(menu->_menuButton->activeSelf());
  panel->setActive(true);
  EXPECT_FALSE(menu->_menuButton->activeSelf());
}

TEST_F(SyncMeMenusTest, TheMenuButtonsTurnTheServiceOnAndOff) {
  const Ref<game::SyncMeMenuController> menu = onHiddenPanel<game::SyncMeMenuController>("Menu");
  menu->_menuButton = shown("JoinButton");
  panel->setActive(true);
  clearCalls();

  menu->StartSyncMeMenu();
  EXPECT_EQ(java.launches, 1);

  // Set directly, without an answer, so no listener runs and the journal below holds the stop
  // alone.
  java.state.setupDone = true;
  clearCalls();
  menu->StopSyncMeMenu();
  // The exact comparison also shows that the menu does not query the setup after a stop; its
  // button waits for OnUnregistered.
  EXPECT_EQ(calls(), Joined(OnInstance(".setShowAds(false)"),
                            OnInstance(".unregister(<proxy of " +
                                       std::string(names::kUnregisterCallback) + ">)")));
}

TEST_F(SyncMeMenusTest, TheSettingsPairSwitchesAtOnceWhenTheSetupCompletesWhileOpen) {
  const Ref<game::SyncMeSettingsController> settings =
      onHiddenPanel<game::SyncMeSettingsController>("Settings");
  settings->_onButton = shown("On");
  settings->_offButton = shown("Off");

  panel->setActive(true);
  // Both objects start active, so the first show already has to hide one of them.
  EXPECT_FALSE(settings->_onButton->activeSelf());
  EXPECT_TRUE(settings->_offButton->activeSelf());

  finishSetup();
  EXPECT_TRUE(settings->_onButton->activeSelf());
  EXPECT_FALSE(settings->_offButton->activeSelf());

  unregisterFromTheMenu();
  EXPECT_FALSE(settings->_onButton->activeSelf());
  EXPECT_TRUE(settings->_offButton->activeSelf());

  panel->setActive(false);
  EXPECT_TRUE(CallerIdSdkBridge::OnSetupDone->empty());
  EXPECT_TRUE(SyncMeController::OnUnregistered->empty());
}

TEST_F(SyncMeMenusTest, TheSettingsRefreshRightAfterAPressShowsTheStateBeforeTheSdkAnswers) {
  const Ref<game::SyncMeSettingsController> settings =
      onHiddenPanel<game::SyncMeSettingsController>("Settings");
  settings->_onButton = shown("On");
  settings->_offButton = shown("Off");
  java.state.setupDone = true;
  panel->setActive(true);

  // The press refreshes the pair at once, but the setup counts as done until the SDK has answered,
  // so the pair changes only after the tick below.
  settings->StopSyncMeMenu();
  // The SDK has not answered: still the "on" state.
  EXPECT_TRUE(settings->_onButton->activeSelf());
  EXPECT_FALSE(settings->_offButton->activeSelf());
  java.answerUnregister(true);
  host->tick();
  EXPECT_FALSE(settings->_onButton->activeSelf());
  EXPECT_TRUE(settings->_offButton->activeSelf());

  clearCalls();
  settings->StartSyncMeMenu();
  EXPECT_EQ(java.launches, 1);
  // Resume and the launch ask once each, the refresh twice.
  EXPECT_EQ(setupQueries(), 4);
}

TEST_F(SyncMeMenusTest, TheIndicatorFollowsTheSdkEveryFrame) {
  const Ref<game::SyncMeSettings> indicator = onHiddenPanel<game::SyncMeSettings>("Indicator");
  indicator->_settingsOn = shown("Running");
  indicator->_settingsOff = shown("Stopped");
  panel->setActive(true);

  // The indicator goes by sdkInitialized, not by the setup, and picks up a change on the next
  // tick. The sequence covers both changes and a frame without one.
  for (const bool initialized : {false, true, true, false}) {
    java.state.sdkInitialized = initialized;
    host->tick();
    EXPECT_EQ(indicator->_settingsOn->activeSelf(), initialized);
    EXPECT_EQ(indicator->_settingsOff->activeSelf(), !initialized);
  }
}

// The expected value is the inverse of setupDone; storedFlag varies only to show that these labels
// ignore it, unlike the weapon labels.
struct AdLabelCase {
  bool setupDone;
  int storedFlag;
  bool adShown;
};

TEST_F(SyncMeMenusTest, TheAdLabelAndIconShowExactlyWhileTheSetupIsNotDone) {
  const std::vector<AdLabelCase> cases = {
      {false, 0, true}, {false, 1, true}, {true, 0, false}, {true, 1, false}};
  const Ref<game::SyncMeUIController> labels = onHiddenPanel<game::SyncMeUIController>("Reward");
  labels->_adText = shown("AdText");
  labels->_adIcon = shown("AdIcon");
  for (const AdLabelCase& c : cases) {
    java.state.setupDone = c.setupDone;
    engine::StoredData::setInt("SyncMeShowAds", c.storedFlag);
    panel->setActive(true);
    EXPECT_EQ(labels->_adText->activeSelf(), c.adShown) << c.setupDone << c.storedFlag;
    EXPECT_EQ(labels->_adIcon->activeSelf(), c.adShown) << c.setupDone << c.storedFlag;
    // A change while shown waits for the next show.
    java.state.setupDone = !c.setupDone;
    host->tick();
    EXPECT_EQ(labels->_adText->activeSelf(), c.adShown);
    // Hiding makes the next case's setActive(true) a new show; on a panel already shown nothing
    // would be read again.
    panel->setActive(false);
  }
}

struct WeaponLabelCase {
  bool setupDone;
  int storedFlag;
  const char* label;
  bool iconsShown;
};

// Ads are off only when the setup is done and the stored flag is not 1. In the case {true, 1} the
// flag overrules a finished setup and the ad label stays.
TEST_F(SyncMeMenusTest, TheWeaponLabelsFollowTheAdsOffRule) {
  const std::vector<WeaponLabelCase> cases = {
      {true, 0, "Get weapon", false},
      {true, 1, "Watch an ad to unlock", true},
      {false, 0, "Watch an ad to unlock", true},
      {false, 1, "Watch an ad to unlock", true},
  };
  const Ref<game::SyncMeWeaponUI> weapons = onHiddenPanel<game::SyncMeWeaponUI>("Weapons");
  // Two labels and two icons, so a component that switched only the first entry would fail.
  for (const char* name : {"Pistol2", "Rifle2"}) {
    weapons->_adText.push_back(shown(name)->addComponent<engine::Text>());
    weapons->_adIcon.push_back(shown(std::string(name) + "Icon"));
  }
  for (const WeaponLabelCase& c : cases) {
    java.state.setupDone = c.setupDone;
    engine::StoredData::setInt("SyncMeShowAds", c.storedFlag);
    // The first icon starts opposite to the expected value, so a case cannot pass on what the one
    // before it left.
    weapons->_adIcon.front()->setActive(!c.iconsShown);
    clearCalls();
    panel->setActive(true);
    for (const auto& label : weapons->_adText) EXPECT_EQ(label->text, c.label);
    for (const auto& icon : weapons->_adIcon) EXPECT_EQ(icon->activeSelf(), c.iconsShown);
    // A flag of 1 settles the matter without the SDK. Otherwise one query serves both labels and
    // both icons, not one per entry.
    EXPECT_EQ(setupQueries(), c.storedFlag == 1 ? 0 : 1) << "the stored flag is asked first";
    panel->setActive(false);
  }
}

// Both lists stay empty and the panel is shown once with the setup done and once without, so
// neither outcome may depend on an entry being there.
TEST_F(SyncMeMenusTest, EmptyWeaponListsChangeNothing) {
  java.state.setupDone = true;
  const Ref<game::SyncMeWeaponUI> weapons = onHiddenPanel<game::SyncMeWeaponUI>("Weapons");
  panel->setActive(true);
  panel->setActive(false);
  java.state.setupDone = false;
  panel->setActive(true);
  EXPECT_TRUE(errors().empty());
}

TEST_F(SyncMeMenusTest, OffAndroidEveryInvitationAndAdShows) {
  // Replaces the Android platform chosen in SetUp. The SDK state below says done and initialized,
  // the opposite of what the screen must show, so a value taken from Java would fail the test.
  host->application().setPlatform(engine::RuntimePlatform::Desktop);
  java.state.setupDone = true;
  java.state.sdkInitialized = true;

  // Five components share this object, which onHiddenPanel, adding one to a new object, does not
  // offer. It too stays hidden until the fields are set.
  const Ref<GameObject> screen = make("Screen");
  screen->setActive(false);
  const auto menu = screen->addComponent<game::SyncMeMenuController>();
  menu->_menuButton = shown("JoinButton");
  const auto settings = screen->addComponent<game::SyncMeSettingsController>();
  settings->_onButton = shown("On");
  settings->_offButton = shown("Off");
  const auto indicator = screen->addComponent<game::SyncMeSettings>();
  indicator->_settingsOn = shown("Running");
  indicator->_settingsOff = shown("Stopped");
  const auto labels = screen->addComponent<game::SyncMeUIController>();
  labels->_adText = shown("AdText");
  labels->_adIcon = shown("AdIcon");
  // These start hidden, so finding them active later proves that the component switched them on.
  labels->_adText->setActive(false);
  labels->_adIcon->setActive(false);
  const auto weapons = screen->addComponent<game::SyncMeWeaponUI>();
  weapons->_adText.push_back(shown("Pistol2")->addComponent<engine::Text>());
  weapons->_adIcon.push_back(shown("Pistol2Icon"));
  weapons->_adIcon.front()->setActive(false);

  screen->setActive(true);
  // The tick is for the indicator, which follows the SDK by frames; the other components have read
  // their state at the show.
  host->tick();

  EXPECT_TRUE(menu->_menuButton->activeSelf());
  EXPECT_FALSE(settings->_onButton->activeSelf());
  EXPECT_TRUE(settings->_offButton->activeSelf());
  EXPECT_FALSE(indicator->_settingsOn->activeSelf());
  EXPECT_TRUE(indicator->_settingsOff->activeSelf());
  EXPECT_TRUE(labels->_adText->activeSelf());
  EXPECT_TRUE(labels->_adIcon->activeSelf());
  EXPECT_EQ(weapons->_adText.front()->text, "Watch an ad to unlock");
  EXPECT_TRUE(weapons->_adIcon.front()->activeSelf());
  // SetUp emptied the journal, so this means that all five components reached their result without
  // a call to Java.
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace callerid_testing
