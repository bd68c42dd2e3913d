/*
 * Drives the menu's back key through pressBack() and checks which panel reacts. A press closes the
 * first open thing in the order privacy, rate-us, settings, quit, and opens the quit panel when
 * nothing is open; while that panel is shown, the player and the level pieces are held paused.
 * makeMenu() builds the panels and binds the button, loadMenu() runs it as the scene named menu,
 * and shown() reads the panels back in one fixed order. The manager survives scene loads, so some
 * tests load another scene and press again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Callback.h"
#include "support/FlushCountingStore.h"
#include "ui/BackButtonManager.h"
#include "ui/PauseFixture.h"

namespace ui_testing {
namespace {

// The menu's back-key manager with its panels below it, all hidden, and the
// settings panel opened and closed by a settings button that also reports
// each tap to the manager, as the menu binds it.
struct MenuRig {
  Ref<game::BackButtonManager> manager;
  Ref<GameObject> quit, rateUs, privacy, settings;
  Ref<engine::Button> settingsButton;
};

class BackButtonManagerTest : public PauseFixture {
 protected:
  MenuRig makeMenu() {
    MenuRig rig;
    Ref<GameObject> root = make("BackKey");
    rig.manager = root->addComponent<game::BackButtonManager>();
    rig.quit = make("QuitPanel", &*root);
    rig.rateUs = make("RateUsPanel", &*root);
    rig.privacy = make("PrivacyPanel", &*root);
    rig.settings = make("SettingsPanel", &*root);
    for (const Ref<GameObject>& panel : {rig.quit, rig.rateUs, rig.privacy, rig.settings}) {
      panel->setActive(false);
    }
    rig.settingsButton = make("SettingsButton", &*root)->addComponent<engine::Button>();
    // The callback keeps its own Ref by value, since the local rig is gone when the button is
    // clicked.
    Ref<GameObject> settings = rig.settings;
    rig.settingsButton->onClick.add(engine::Callback<>(
        nullptr, "flip settings", [settings] { settings->setActive(!settings->activeSelf()); }));
    // A click thus does two things: it flips the panel and reports to the manager. Setting the
    // panel active directly would skip the report.
    rig.settingsButton->onClick.add(
        engine::Callback<>::bind<&game::BackButtonManager::SettingEnabled>(rig.manager.tryGet()));
    rig.manager->BackButtonPanel = rig.quit;
    rig.manager->rateUsPanel = rig.rateUs;
    rig.manager->privacyPolicyPanel = rig.privacy;
    rig.manager->settingsButton = rig.settingsButton;
    return rig;
  }

  // The menu on its own, or with a level controller and a player in it.
  void loadMenu(bool withLevelPieces = false) {
    // The flag is captured by value because the builder outlives this call and runs again when the
    // menu is loaded again.
    loadScene(
        [this, withLevelPieces] {
          // Overwrites the fixture's refs on each load, so a test that needs the first manager
          // later must keep its own Ref.
          menu = makeMenu();
          if (withLevelPieces) level = makeLevelPieces();
        },
        "menu");
    host->tick();
  }

  // Which of the four panels are shown, in the order quit, rate-us, privacy, settings.
  std::vector<bool> shown() const {
    return {menu.quit->activeSelf(), menu.rateUs->activeSelf(), menu.privacy->activeSelf(),
            menu.settings->activeSelf()};
  }

  // A failed ASSERT here leaves only this helper, not the calling test.
  void openSettings() { ASSERT_TRUE(menu.settingsButton->click()); }

  MenuRig menu;
  LevelPieces level;
};

TEST_F(BackButtonManagerTest, EachPressClosesOnePanelInOrderThenOpensAndClosesTheQuitPanel) {
  loadMenu();
  // Privacy is opened first and yet closes first: the order is a fixed rank, not latest opened
  // first. After the three openings shown() gives {false, true, true, true}.
  menu.privacy->setActive(true);
  menu.rateUs->setActive(true);
  openSettings();
  ASSERT_TRUE(menu.manager->settingsEnabled);

  struct Step {
    const char* after;
    std::vector<bool> shown;  // quit, rate-us, privacy, settings
    bool settingsEnabled;
  };
  const std::vector<Step> steps = {
      {"the privacy panel closes", {false, true, false, true}, true},
      {"the rate-us panel closes", {false, false, false, true}, true},
      {"the settings close as by a tap", {false, false, false, false}, false},
      {"the quit panel opens", {true, false, false, false}, false},
      {"the quit panel closes", {false, false, false, false}, false},
      {"the quit panel opens again", {true, false, false, false}, false},
  };
  // Each press starts from the panels the one before left, so one wrong step can make the later
  // ones fail too.
  for (const Step& step : steps) {
    pressBack();
    EXPECT_EQ(shown(), step.shown) << step.after;
    EXPECT_EQ(menu.manager->settingsEnabled, step.settingsEnabled) << step.after;
  }
  EXPECT_TRUE(errors().empty());
}

struct FirstOpenCase {
  const char* name;
  // These follow the closing order, while the list below puts quit first, as shown() does.
  bool privacy, rateUs, settings, quit;
  std::vector<bool> after;  // quit, rate-us, privacy, settings
};

class BackButtonFirstOpenTest : public BackButtonManagerTest,
                                public testing::WithParamInterface<FirstOpenCase> {};

TEST_P(BackButtonFirstOpenTest, APressActsOnlyOnTheFirstOpenThingAndNothingWithoutTheKey) {
  const FirstOpenCase& c = GetParam();
  loadMenu();
  menu.privacy->setActive(c.privacy);
  menu.rateUs->setActive(c.rateUs);
  // Goes through the button, so the manager hears of the opening as it would from a tap.
  if (c.settings) openSettings();
  menu.quit->setActive(c.quit);
  const std::vector<bool> before = shown();
  // Frames without the key must change nothing, so that the change below is the press's doing.
  host->runFrames(3);
  EXPECT_EQ(shown(), before);
  pressBack();
  EXPECT_EQ(shown(), c.after);
}

// Each case opens two things and expects only the higher-ranked one to close: with rate-us and
// quit open, {true, true, false, false} becomes {true, false, false, false}. The case names end up
// in the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Menu, BackButtonFirstOpenTest,
    testing::Values(
        FirstOpenCase{"PrivacyOverSettings", true, false, true, false, {false, false, false, true}},
        FirstOpenCase{"RateUsOverQuitPanel", false, true, false, true, {true, false, false, false}},
        FirstOpenCase{
            "SettingsOverQuitPanel", false, false, true, true, {true, false, false, false}}),
    [](const testing::TestParamInfo<FirstOpenCase>& info) { return std::string(info.param.name); });

// Goes through two rounds because the panel can be left in two ways, by the back key and by
// ContinuePlaying(). Both must undo the same holds: the player's damage, the level timer and the
// frozen pieces.
TEST_F(BackButtonManagerTest, QuitPanelHoldsWhatTheMenuHoldsPausedExactlyWhileItIsShown) {
  loadMenu(true);
  pressBack();
  ASSERT_TRUE(menu.quit->activeSelf());
  EXPECT_FALSE(level.player->takesDamage);
  EXPECT_TRUE(level.controller->PauseTimer());
  EXPECT_TRUE(allFrozen(level, true));

  // The back key hides the panel, and the pause goes with it.
  pressBack();
  EXPECT_FALSE(menu.quit->activeSelf());
  EXPECT_TRUE(level.player->takesDamage);
  EXPECT_FALSE(level.controller->PauseTimer());
  EXPECT_TRUE(allFrozen(level, false));

  pressBack();
  ASSERT_TRUE(menu.quit->activeSelf());
  EXPECT_TRUE(level.controller->PauseTimer());
  menu.manager->ContinuePlaying();
  EXPECT_FALSE(menu.quit->activeSelf());
  EXPECT_TRUE(level.player->takesDamage);
  EXPECT_FALSE(level.controller->PauseTimer());
  EXPECT_TRUE(allFrozen(level, false));
}

TEST_F(BackButtonManagerTest, WithoutPlayerOrLevelControllerTheQuitPanelStillOpensAndCloses) {
  loadMenu();
  pressBack();
  EXPECT_TRUE(menu.quit->activeSelf());
  menu.manager->ContinuePlaying();
  EXPECT_FALSE(menu.quit->activeSelf());
  pressBack();
  pressBack();
  EXPECT_FALSE(menu.quit->activeSelf());
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

TEST_F(BackButtonManagerTest, ContinueAfterAPlayerlessPauseLeavesALaterPlayerAlone) {
  // The references are taken fresh at each opening: a player that appears
  // after the quit panel opened is not the one ContinuePlaying() touches.
  loadMenu();
  pressBack();
  loadScene([this] { level = makeLevelPieces(); }, "Arena");
  host->tick();
  // Serves as a marker: had ContinuePlaying() released this player, takesDamage would be true
  // again.
  level.player->takesDamage = false;
  menu.manager->ContinuePlaying();
  EXPECT_FALSE(level.player->takesDamage);
}

TEST_F(BackButtonManagerTest, DoesNothingOutsideTheMenuAlthoughItSurvives) {
  loadMenu();
  for (const char* scene : {"Lvl_Select", "Level1"}) {
    SCOPED_TRACE(scene);
    loadScene([] {}, scene);
    host->tick();
    // Without this, the checks below would pass simply because the manager is gone.
    ASSERT_TRUE(menu.manager.exists());
    // Two states are tried in each scene: a panel open, which the press must not close, then
    // nothing open, where a press in the menu would show quit.
    menu.privacy->setActive(true);
    pressBack();
    EXPECT_TRUE(menu.privacy->activeSelf());
    menu.privacy->setActive(false);
    pressBack();
    EXPECT_FALSE(menu.quit->activeSelf());
  }
}

TEST_F(BackButtonManagerTest, DoesNothingWhileThePrivacyOrRateUsPanelIsMissing) {
  loadMenu();
  // One field is cleared at a time and then put back, so either missing panel alone must block the
  // press.
  for (Ref<GameObject> game::BackButtonManager::*field :
       {&game::BackButtonManager::privacyPolicyPanel, &game::BackButtonManager::rateUsPanel}) {
    const Ref<GameObject> kept = (*menu.manager).*field;
    (*menu.manager).*field = nullptr;
    pressBack();
    EXPECT_FALSE(menu.quit->activeSelf());
    (*menu.manager).*field = kept;
  }
  EXPECT_TRUE(errors().empty());
  // With both panels back the same press works, which shows that the missing one was what blocked
  // it.
  pressBack();
  EXPECT_TRUE(menu.quit->activeSelf());
}

TEST_F(BackButtonManagerTest, ASecondMenuLoadLeavesTheFirstManagerInCharge) {
  loadMenu();
  const Ref<game::BackButtonManager> first = menu.manager;
  ASSERT_EQ(game::BackButtonManager::instance, first);
  // Runs the builder again, so menu.manager now names the newcomer, which must be gone after one
  // tick.
  host->scenes().load("menu");
  const Ref<game::BackButtonManager> copy = menu.manager;
  ASSERT_NE(copy, first);
  host->tick();
  EXPECT_FALSE(copy.exists());
  EXPECT_TRUE(first.exists());
  EXPECT_EQ(game::BackButtonManager::instance, first);
  EXPECT_EQ(host->findObjectsOfType<game::BackButtonManager>(true).size(), 1u);
  EXPECT_TRUE(log->messages(engine::LogLevel::Info).empty());
  EXPECT_TRUE(log->messages(engine::LogLevel::Warning).empty());
}

TEST_F(BackButtonManagerTest, ExitAsksTheHostToQuit) {
  loadMenu();
  EXPECT_FALSE(host->application().quitRequested());
  menu.manager->ExitGame();
  EXPECT_TRUE(host->application().quitRequested());
}

TEST_F(BackButtonManagerTest, ExitAsksTheStoreToFlush) {
  // Installed before the menu loads, so the zero below also covers the menu's start-up. The host
  // owns the store, so the reference is good only while the host keeps it.
  testing_support::FlushCountingStore& store =
      testing_support::FlushCountingStore::installIn(*host);
  loadMenu();
  EXPECT_EQ(store.flushes, 0);
  menu.manager->ExitGame();
  EXPECT_EQ(store.flushes, 1);
}

}  // namespace
}  // namespace ui_testing
