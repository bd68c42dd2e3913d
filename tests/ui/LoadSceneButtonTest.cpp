/*
 * Drives the level select screen's button component through back-key presses, direct scene loads
 * and page switches. The fixture registers three scenes, loads the select screen, and keeps
 * references to the objects that its builder creates. Hook journals on chosen objects write to one
 * shared list, so the tests can check the order of activations as well as the end state. The list
 * is cleared after set-up steps, because building and loading may write to it too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"
#include "ui/LoadSceneButton.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;
using testing_support::HookJournal;

// The level select screen as its scene builds it, in a build list of "menu",
// "Lvl_Select" and "Level1". The loading panel and the "menu" scene write
// into one journal, so a test sees whether the panel came up before the
// menu was built.
class LoadSceneButtonTest : public testing_support::EngineTest {
 protected:
  // The scene builders capture `this` and run later, when a scene is loaded. The last load here
  // already calls buildScreen, which needs the journal member; members are initialised before this
  // body runs.
  LoadSceneButtonTest() {
    host->scenes().addToBuild("menu", [this](engine::Engine& e) {
      e.createObject("MenuRoot")->addComponent<HookJournal>(journal, "menu");
    });
    host->scenes().addToBuild("Lvl_Select", [this](engine::Engine& e) { buildScreen(e); });
    host->scenes().addToBuild("Level1", [](engine::Engine& e) { e.createObject("LevelRoot"); });
    host->scenes().load("Lvl_Select");
    // Drops whatever building the screen wrote, so each test starts from an empty journal.
    journal->clear();
  }

  // Runs on each load of "Lvl_Select" and points the fixture's references at the new objects.
  // After a reload, `button` is the new screen's component, not the one that went with the old
  // scene.
  void buildScreen(engine::Engine& e) {
    screen = e.createObject("LevelSelect");
    GameObject* root = &*screen;
    button = screen->addComponent<game::LoadSceneButton>();
    button->loading = loading = e.createObject("Loading", root);
    // Hidden before its journal is attached, so "loading.enabled" stands for the panel being shown
    // by the code under test.
    loading->setActive(false);
    loading->addComponent<HookJournal>(journal, "loading");
    button->weaponPowerupPopup = weapons = e.createObject("WeaponsPanel", root);
    button->grenadePopup = grenade = e.createObject("GrenadePopup", root);
    button->first6Levels = first = e.createObject("Levels1to6", root);
    button->second6Levels = second = e.createObject("Levels7to12", root);
    button->arrow1 = arrow1 = e.createObject("Arrow1", root);
    button->arrow2 = arrow2 = e.createObject("Arrow2", root);
    weapons->setActive(false);
    grenade->setActive(false);
  }

  // The key press takes effect in a frame, so one press and one tick make a full back action.
  void pressBack() {
    host->input().pressBackKey();
    host->tick();
  }

  std::string activeScene() const { return host->scenes().activeScene().name; }

  testing_support::Journal journal = testing_support::makeJournal();
  Ref<GameObject> screen, loading, weapons, grenade, first, second, arrow1, arrow2;
  Ref<game::LoadSceneButton> button;
};

// Each press does one thing. The first closes the grenade popup and leaves the weapons panel open,
// the second closes the weapons panel, and the third, with both closed, loads the menu.
TEST_F(LoadSceneButtonTest, BackKeyClosesGrenadeThenWeaponsThenReturnsToMenu) {
  weapons->setActive(true);
  grenade->setActive(true);

  pressBack();
  EXPECT_FALSE(grenade->activeSelf());
  EXPECT_TRUE(weapons->activeSelf());
  EXPECT_EQ(activeScene(), "Lvl_Select");

  pressBack();
  EXPECT_FALSE(weapons->activeSelf());
  EXPECT_EQ(activeScene(), "Lvl_Select");
  // Two presses have only closed popups, so the loading panel must not have come up yet.
  EXPECT_TRUE(journal->empty());

  pressBack();
  EXPECT_EQ(activeScene(), "menu");
  EXPECT_EQ(host->scenes().loadHistory(), (std::vector<std::string>{"Lvl_Select", "menu"}));
  ASSERT_FALSE(journal->empty());
  // The first entry is the loading panel and the last is the menu's root, which proves that the
  // panel was shown before the new scene was built.
  EXPECT_EQ(journal->front(), "loading.enabled");
  EXPECT_EQ(journal->back(), "menu.enabled");
  EXPECT_TRUE(log->messages(engine::LogLevel::Warning).empty());
}

TEST_F(LoadSceneButtonTest, NothingHappensWithoutTheBackKey) {
  weapons->setActive(true);
  grenade->setActive(true);
  host->runFrames(5);
  EXPECT_TRUE(grenade->activeSelf());
  EXPECT_TRUE(weapons->activeSelf());
  EXPECT_EQ(activeScene(), "Lvl_Select");
  EXPECT_FALSE(loading->activeSelf());
}

TEST_F(LoadSceneButtonTest, GrenadeOwnFlagCountsEvenUnderAHiddenPanel) {
  // The weapons panel starts hidden, so the popup is not visible although its own flag is on. The
  // press must still be spent on it: the flag goes off and no scene is loaded.
  grenade->setParent(&*weapons);
  grenade->setActive(true);  // own flag on, hidden in the hierarchy
  pressBack();
  EXPECT_FALSE(grenade->activeSelf());
  EXPECT_EQ(activeScene(), "Lvl_Select");
}

TEST_F(LoadSceneButtonTest, WithoutLoadingPanelWarnsAndStays) {
  host->destroyImmediate(*loading);
  pressBack();
  EXPECT_EQ(activeScene(), "Lvl_Select");
  // The history still holds just the load from the fixture, which also rules out a reload of the
  // same scene; the scene name alone would not show that.
  EXPECT_EQ(host->scenes().loadHistory(), std::vector<std::string>{"Lvl_Select"});
  EXPECT_EQ(log->count("No UI Manager - Can't load scene"), 1u);
  // The count above finds the message once; this comparison also rules out any other warning.
  EXPECT_EQ(log->messages(engine::LogLevel::Warning),
            std::vector<std::string>{"No UI Manager - Can't load scene"});
  EXPECT_TRUE(errors().empty());
}

TEST_F(LoadSceneButtonTest, ButtonLoadsHappenAtOnce) {
  // No tick follows the call: outside a frame the load is complete when it returns.
  button->LoadSceneWithLoader("Level1");
  EXPECT_EQ(activeScene(), "Level1");
  EXPECT_EQ(journal->front(), "loading.enabled");

  // Returns to a newly built select screen so that LoadScene is tried from the same start. The
  // journal is cleared to drop the entries of the first load and of this one.
  host->scenes().load("Lvl_Select");
  journal->clear();
  button->LoadScene("Level1");
  EXPECT_EQ(activeScene(), "Level1");
  // The loading panel went with the screen without ever coming up.
  EXPECT_EQ(*journal, (std::vector<std::string>{"loading.destroyed"}));
}

// One direction of the page switch, with the exact hooks it must cause. The order in `hooks` is
// part of what is checked.
struct PageCase {
  std::string name;
  bool second;                     // EnableSecond6Levels, else EnableFirst6Levels
  std::vector<std::string> hooks;  // in order, starting from the other page
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name;
}

// Gets the whole select screen from its base and adds the choice of direction, so one test body
// covers both switches.
class LevelPagesTest : public LoadSceneButtonTest, public ::testing::WithParamInterface<PageCase> {
 protected:
  void showPage() {
    if (GetParam().second) {
      button->EnableSecond6Levels();
    } else {
      button->EnableFirst6Levels();
    }
  }
};

TEST_P(LevelPagesTest, ShowsOnePageWithItsArrowInOrder) {
  const bool toSecond = GetParam().second;
  // Start on the other page, so that every object changes.
  arrow1->setActive(toSecond);
  // buildScreen leaves both pages and both arrows on. For the switch to the second page, toSecond
  // is true, so the first page and arrow1 stay on and the second page and arrow2 go off; the
  // switch then has to flip all four.
  first->setActive(toSecond);
  arrow2->setActive(!toSecond);
  second->setActive(!toSecond);
  arrow1->addComponent<HookJournal>(journal, "arrow1");
  arrow2->addComponent<HookJournal>(journal, "arrow2");
  first->addComponent<HookJournal>(journal, "first");
  second->addComponent<HookJournal>(journal, "second");
  // Attaching a journal to an active object can write an entry, so the list is emptied just before
  // the call under test.
  journal->clear();

  showPage();
  // For "Second" the arrows change first, arrow1 off and arrow2 on, then the pages, first off and
  // second on.
  EXPECT_EQ(*journal, GetParam().hooks);

  // Asking again for the page already shown changes nothing.
  journal->clear();
  showPage();
  EXPECT_EQ(*journal, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pages, LevelPagesTest,
                         ::testing::Values(PageCase{"First",
                                                    false,
                                                    {"arrow1.enabled", "arrow2.disabled",
                                                     "first.enabled", "second.disabled"}},
                                           PageCase{"Second",
                                                    true,
                                                    {"arrow1.disabled", "arrow2.enabled",
                                                     "first.disabled", "second.enabled"}}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                           // Used in the test name, so page names must be unique and free of
                           // spaces.
                           return info.param.name;
                         });

}  // namespace
}  // namespace ui_testing
