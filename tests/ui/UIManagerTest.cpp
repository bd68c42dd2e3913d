/*
 * Checks the interface root: how it starts scene loads, which panels it shows once a scene is in,
 * how it survives reloads, and how it orders its canvases. A load asked for through the root waits
 * a second, then runs in the host over several frames, so these tests step the host's time and
 * read `loadHistory` and `PendingLoad`. Tests of the panels call the host's own `load` instead,
 * which takes effect at once and runs the root's scene handler. Both ways end in the same handler,
 * which is why a direct load can also end one that is waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "platform/engine/StoredData.h"
#include "support/HookJournal.h"
#include "ui/CanvasOrderManager.h"
#include "ui/InterfaceFixture.h"

namespace ui_testing {
namespace {

class UIManagerTest : public InterfaceFixture {
 protected:
  // Frames until the active scene is `name`, at most `limit` of them.
  bool runUntilActive(const std::string& name, int limit = 240) {
    // The scene is checked before each tick, so nothing runs when it is already active; the check
    // after the loop covers the last tick.
    for (int i = 0; i < limit; ++i) {
      if (host->scenes().activeScene().name == name) return true;
      host->tick();
    }
    return host->scenes().activeScene().name == name;
  }
};

// The stored flag decides the target: the first press finds it unset, writes 1 and goes to
// "Level1", and the presses after it go to "Lvl_Select".
TEST_F(UIManagerTest, FirstPlayGoesToTheFirstLevelAndEveryLaterPlayToLevelSelect) {
  InterfaceRig ui = makeInterface();

  ui.root->PlayButtonLoadScene();
  // Written at the press, before any load.
  EXPECT_EQ(engine::StoredData::getInt("firsTimePlaying", -1), 1);
  EXPECT_TRUE(ui.loading->activeSelf());
  ASSERT_TRUE(runUntilActive("Level1"));

  ui.root->PlayButtonLoadScene();
  ASSERT_TRUE(runUntilActive("Lvl_Select"));
  ui.root->PlayButtonLoadScene();
  ASSERT_TRUE(runUntilActive("Lvl_Select"));
  // The active scene was already "Lvl_Select" at the third press, so the wait above returned
  // without a frame. These two seconds give the third load the time to happen and enter the
  // history.
  host->runFor(2.0);

  const std::vector<std::string> expected{"Level1", "Lvl_Select", "Lvl_Select"};
  EXPECT_EQ(host->scenes().loadHistory(), expected);
  EXPECT_EQ(engine::StoredData::getInt("firsTimePlaying", -1), 1);
  EXPECT_TRUE(errors().empty());
}

TEST_F(UIManagerTest, APlayerWhoAlreadyPlayedGoesStraightToLevelSelect) {
  // Stored before the interface is made, as on a later start of the game.
  engine::StoredData::setInt("firsTimePlaying", 1);
  InterfaceRig ui = makeInterface();
  ui.root->PlayButtonLoadScene();
  ASSERT_TRUE(runUntilActive("Lvl_Select"));
  EXPECT_EQ(host->scenes().loadHistory(), std::vector<std::string>{"Lvl_Select"});
}

TEST_F(UIManagerTest, TheLoadStartsOneSecondLaterAndTheBarFollowsItsProgress) {
  InterfaceRig ui = makeInterface();
  host->runFrames(10);
  // A marker that differs from every progress value expected below, so an untouched bar can be
  // told from one that follows the load.
  ui.fillBar->setFillAmount(0.25f);
  const double asked = host->time().time();
  const double frame = host->config().frameSeconds;

  ui.root->LoadLevelWithName("Tutorial");
  EXPECT_TRUE(ui.loading->activeSelf());

  // Before the second is over nothing moves.
  while (host->time().time() + frame < asked + 1.0 - 1e-6) {
    // The loop ends before the frame that would reach the full second. The small tolerance absorbs
    // the rounding of many added frame times.
    host->tick();
    ASSERT_FLOAT_EQ(ui.fillBar->fillAmount(), 0.25f) << "at " << host->time().time() - asked;
    ASSERT_TRUE(host->scenes().loadHistory().empty());
  }

  // From then on the bar shows the host's progress once per frame until the
  // scene is in; it is never set to full.
  std::vector<float> shown;
  // The limit of 30 frames ends the loop if the load never finishes; the assertion after it then
  // reports the failure.
  for (int i = 0; i < 30 && host->scenes().activeScene().name != "Tutorial"; ++i) {
    host->tick();
    // The frame in which the scene becomes active is left out, so `shown` holds only fills seen
    // while loading.
    if (host->scenes().activeScene().name != "Tutorial") shown.push_back(ui.fillBar->fillAmount());
  }
  ASSERT_EQ(host->scenes().activeScene().name, "Tutorial");
  EXPECT_GE(host->time().time() - asked, 1.0 - 1e-6);
  ASSERT_GE(shown.size(), 4u);
  // The frames still inside the wait keep the old fill.
  while (!shown.empty() && shown.front() == 0.25f) shown.erase(shown.begin());
  ASSERT_EQ(shown.size(), 4u);
  // The host reports its progress in steps of 0.3 here, one per frame, and 0.9 is the last value
  // the bar receives.
  const float expected[] = {0.0f, 0.3f, 0.6f, 0.9f};
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5f) << i;
  EXPECT_NEAR(ui.fillBar->fillAmount(), 0.9f, 1e-5f);
  // "Tutorial" changes no panel: the loading panel stays up.
  EXPECT_TRUE(ui.loading->activeSelf());
  EXPECT_TRUE(errors().empty());
}

// Counted from the first request: "Level1" replaces "Tutorial" at 0.5 s, and at 1.25 s nothing has
// loaded, though the first wait would have ended at 1 s. "Level12" then replaces "Level1" and is
// the only scene that loads.
TEST_F(UIManagerTest, ALoadAskedForDuringTheWaitTakesThePlaceOfTheEarlierOne) {
  InterfaceRig ui = makeInterface();
  ui.root->LoadLevelWithName("Tutorial");
  host->runFor(0.5);
  ui.root->PlayButtonLoadScene();
  EXPECT_EQ(ui.root->PendingLoad(), "Level1");
  host->runFor(0.75);
  // The second's wait starts again with the new choice.
  EXPECT_TRUE(host->scenes().loadHistory().empty());
  ui.root->LoadLevelWithName("Level12");
  host->runFor(3.0);
  EXPECT_EQ(host->scenes().loadHistory(), std::vector<std::string>{"Level12"});
  EXPECT_EQ(ui.hud.refs->LevelName()->text, "Stage 12");
  EXPECT_EQ(ui.root->PendingLoad(), "");
  EXPECT_TRUE(errors().empty());
}

TEST_F(UIManagerTest, ASceneLoadedByAnotherControlDuringTheWaitEndsTheLoadWaiting) {
  InterfaceRig ui = makeInterface();
  // Both passes use one interface and one growing history, so the checks below look at its last
  // two entries only.
  for (const bool duringTheHostLoad : {false, true}) {
    SCOPED_TRACE(duringTheHostLoad ? "its host load has started" : "in the second's wait");
    host->scenes().load("Level1");
    ui.root->LoadLevelWithName("Lvl_Select");
    // At 0.5 s the root is still waiting; 1.02 s is just past the second, when the host's load has
    // begun but not finished.
    host->runFor(duringTheHostLoad ? 1.02 : 0.5);
    // A control that loads at once (the level-complete panel's next level).
    host->scenes().load("Level12");
    EXPECT_EQ(ui.root->PendingLoad(), "");
    host->runFor(3.0);
    const std::vector<std::string>& loads = host->scenes().loadHistory();
    // The scene loaded at once drops the host load under way, as it ends the wait.
    EXPECT_EQ(loads.back(), "Level12");
    // "Level1" directly before "Level12" proves that the requested "Lvl_Select" was never loaded
    // in between.
    EXPECT_EQ(loads[loads.size() - 2], "Level1");
  }
  EXPECT_TRUE(errors().empty());
}

// Unlike a direct load, a new request through the root does not stop a host load already under
// way. "Tutorial" lands within the next 0.2 s, and its arrival must not clear the pending
// "Level12", whose own second is still running.
TEST_F(UIManagerTest, AHostLoadOvertakenByALaterChoiceLandsAndTheLaterChoiceStillLoads) {
  InterfaceRig ui = makeInterface();
  ui.root->LoadLevelWithName("Tutorial");
  host->runFor(1.02);  // the host has started loading "Tutorial"
  ui.root->LoadLevelWithName("Level12");
  host->runFor(0.2);
  ASSERT_EQ(host->scenes().loadHistory(), std::vector<std::string>{"Tutorial"});
  EXPECT_EQ(ui.root->PendingLoad(), "Level12");
  host->runFor(1.5);
  const std::vector<std::string> expected{"Tutorial", "Level12"};
  EXPECT_EQ(host->scenes().loadHistory(), expected);
  EXPECT_EQ(ui.root->PendingLoad(), "");
  EXPECT_TRUE(errors().empty());
}

// What a scene load does to a panel: hides it, shows it, or leaves it in the state it had.
enum class After { Hidden, Shown, Unchanged };

// The expected result of loading one scene. `adPopUps` stands for four panels that share a result:
// the ammo, death and rental pop-ups and the pause panel.
struct LoadCase {
  const char* scene;
  After loading, mainMenu, settings, settingsReverse, hud, levelComplete, rateUs, adPopUps;
  const char* levelLabel;  // the HUD's level name afterwards; null: untouched
};

class SceneLoadedPanels : public UIManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneLoadedPanels, SetsThePanelsOfTheLoadedScene) {
  const LoadCase& c = GetParam();
  InterfaceRig ui = makeInterface();
  // Every start state shows what "unchanged" means: once all shown, once all hidden.
  for (const bool start : {true, false}) {
    SCOPED_TRACE(start ? "all shown before" : "all hidden before");
    // Written again on each pass, because the pass before may have replaced it with a stage name.
    ui.hud.refs->levelName->text = "before";
    struct Panel {
      const char* name;
      Ref<GameObject> object;
      After after;
    };
    const std::vector<Panel> panels{
        {"loading", ui.loading, c.loading},
        {"main menu", ui.mainMenu, c.mainMenu},
        {"settings", ui.settings, c.settings},
        {"settingsReverse", ui.settingsReverse, c.settingsReverse},
        {"HUD", ui.hud.object, c.hud},
        {"level complete", ui.levelComplete, c.levelComplete},
        {"rate us", ui.rateUs, c.rateUs},
        {"ammo pop-up", ui.ammoPopUp, c.adPopUps},
        {"death pop-up", ui.deathPopUp, c.adPopUps},
        {"rental pop-up", ui.rentalPopUp, c.adPopUps},
        {"pause panel", ui.hud.refs->pausePopUp, c.adPopUps},
    };
    for (const Panel& panel : panels) panel.object->setActive(start);

    host->scenes().load(c.scene);

    for (const Panel& panel : panels) {
      // An unchanged panel is expected in its start state, so it must be shown in the first pass
      // and hidden in the second. One pass alone could not tell "unchanged" from "shown" or
      // "hidden".
      const bool expected = panel.after == After::Unchanged ? start : panel.after == After::Shown;
      EXPECT_EQ(panel.object->activeSelf(), expected) << panel.name;
    }
    EXPECT_EQ(ui.hud.refs->levelName->text, c.levelLabel ? c.levelLabel : "before");
  }
  EXPECT_TRUE(errors().empty());
}

// Short names keep the table below in readable columns.
constexpr After H = After::Hidden;
constexpr After S = After::Shown;
constexpr After U = After::Unchanged;

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoadedPanels,
                         ::testing::Values(
                             //        scene         load main set  rev  hud  done rate ads
                             // Every load starts clean: no pause panel, pop-up or
                             // rate-us panel of the scene before.
                             LoadCase{"Level1", H, H, H, H, S, H, H, H, "Stage 1"},
                             LoadCase{"Level12", H, H, H, H, S, H, H, H, "Stage 12"},
                             LoadCase{"menu", H, S, S, U, H, H, H, H, nullptr},
                             LoadCase{"Lvl_Select", H, H, H, U, H, H, H, H, nullptr},
                             LoadCase{"Tutorial", U, U, U, U, U, U, H, H, nullptr}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           // The scene's name becomes part of the test's name, so it must be
                           // unique in the table and hold only letters, digits and underscores.
                           return std::string(info.param.scene);
                         });

TEST_F(UIManagerTest, ALevelLoadClearsTheStarsOfTheRunBefore) {
  InterfaceRig ui = makeInterface();
  ui.stars->EnableStars(3);
  host->scenes().load("Tutorial");
  EXPECT_TRUE(ui.stars->stars[2]->activeSelf()) << "only a level load clears the stars";

  host->scenes().load("Level12");
  for (const Ref<GameObject>& star : ui.stars->stars) EXPECT_FALSE(star->activeSelf());
  // After the clearing, one star lights the first and leaves the second dark, so nothing of the
  // earlier three comes back.
  ui.stars->EnableStars(1);
  EXPECT_TRUE(ui.stars->stars[0]->activeSelf());
  EXPECT_FALSE(ui.stars->stars[1]->activeSelf());
}

// The menu panel is hidden first and serves as the sign: a load of "menu" shows it only if the
// root handled the load. Enabling the root again brings the handling back.
TEST_F(UIManagerTest, ADisabledRootHandlesNoSceneLoad) {
  InterfaceRig ui = makeInterface();
  ui.mainMenu->setActive(false);
  ui.root->setEnabled(false);
  host->scenes().load("menu");
  EXPECT_FALSE(ui.mainMenu->activeSelf());
  ui.root->setEnabled(true);
  host->scenes().load("menu");
  EXPECT_TRUE(ui.mainMenu->activeSelf());
}

TEST_F(UIManagerTest, TheRootAndItsPanelsSurviveSceneLoads) {
  InterfaceRig ui = makeInterface();
  for (const char* scene : {"menu", "Level1", "Lvl_Select"}) host->scenes().load(scene);
  // A destroyed object may last until the end of the frame, so one frame passes before the checks.
  host->tick();
  EXPECT_TRUE(ui.root.exists());
  EXPECT_TRUE(ui.hud.refs.exists());
  EXPECT_TRUE(ui.popUps.exists());
  EXPECT_EQ(game::Locator::Get<game::UIManager>(), ui.root);
  EXPECT_EQ(ui.root->MainMenu(), ui.mainMenu);
  EXPECT_EQ(ui.root->Gameplay(), ui.hud.refs);
  EXPECT_EQ(ui.root->UIAdManager(), ui.popUps);
  EXPECT_EQ(ui.root->RateUs(), ui.rateUs);
  EXPECT_EQ(ui.root->LevelComplete(), ui.levelComplete);
  EXPECT_EQ(ui.root->Loading(), ui.loading);
}

// The first build makes the whole interface, the second only a bare root with a pop-up manager and
// a journal probe. That second root must be gone before its object is enabled, or two roots would
// handle the same scene loads.
TEST_F(UIManagerTest, AReloadedMenuRemovesItsSecondRootBeforeItIsEverEnabled) {
  InterfaceRig first;
  InterfaceRig second;
  testing_support::Journal journal = testing_support::makeJournal();
  int builds = 0;
  content["menu"] = [&] {
    if (builds++ == 0) {
      first = makeInterface();
      return;
    }
    // The probe sits on the second root's object, attached first.
    Ref<GameObject> object = make("Interface");
    object->addComponent<testing_support::HookJournal>(journal, "second");
    second.object = object;
    second.root = object->addComponent<game::UIManager>();
    make("AdPopUps", &*object)->addComponent<game::UIAdManager>();
  };
  host->scenes().load("menu");
  ASSERT_TRUE(first.root.exists());
  // Hidden so that the second load has something to show: finding the menu up at the end proves
  // that the first root still handled it.
  first.mainMenu->setActive(false);
  // Equal counts before and after the reload mean that the second root left no handler behind.
  const std::size_t handlers = host->scenes().sceneLoaded().size();

  host->scenes().load("menu");

  // Gone within the load itself, not at the end of a frame.
  EXPECT_FALSE(second.object.exists());
  EXPECT_FALSE(second.root.exists());
  for (const std::string& line : *journal) EXPECT_NE(line, "second.enabled");
  EXPECT_EQ(host->scenes().sceneLoaded().size(), handlers);
  // The first root stays registered and in charge.
  EXPECT_EQ(game::Locator::Get<game::UIManager>(), first.root);
  EXPECT_EQ(game::Locator::Get<game::UIAdManager>(), first.popUps);
  EXPECT_EQ(game::UIAdManager::instance, first.popUps);
  EXPECT_TRUE(first.mainMenu->activeSelf());
  host->tick();
  EXPECT_TRUE(first.root.exists());
  EXPECT_TRUE(errors().empty());
}

struct GetLevelNameCase {
  const char* scene;
  const char* shown;
};

// `GetLevelName` is called on the class itself, so no engine or interface is set up here.
class GetLevelNameTest : public ::testing::TestWithParam<GetLevelNameCase> {};

TEST_P(GetLevelNameTest, ReplacesEveryLevelWithStage) {
  EXPECT_EQ(game::UIManager::GetLevelName(GetParam().scene), GetParam().shown);
}

// Each "Level" becomes "Stage " with a space after it, hence "Stage Stage 3" and the trailing
// space in "BonusStage ". The match is case-sensitive and needs the whole word part, so "level4"
// and "Leve" come back as they were.
INSTANTIATE_TEST_SUITE_P(Names, GetLevelNameTest,
                         ::testing::Values(GetLevelNameCase{"Level1", "Stage 1"},
                                           GetLevelNameCase{"Level12", "Stage 12"},
                                           GetLevelNameCase{"LevelLevel3", "Stage Stage 3"},
                                           GetLevelNameCase{"BonusLevel", "BonusStage "},
                                           GetLevelNameCase{"level4", "level4"},
                                           GetLevelNameCase{"Leve", "Leve"},
                                           GetLevelNameCase{"", ""}));

// The three orders are expected only when `changes` is true; otherwise the test ignores them and
// expects the scene's order.
struct CanvasCase {
  int canvas;
  int ads, gameplay, backButton;
  bool changes;
};

class ChangeCanvasOrderTest : public InterfaceFixture,
                              public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(ChangeCanvasOrderTest, RaisesOneCanvasOrNone) {
  const CanvasCase& c = GetParam();
  InterfaceRig ui = makeInterface();
  ui.root->ChangeCanvasOrder(c.canvas);
  const int unchanged = 5;  // the scene's order
  EXPECT_EQ(ui.adsCanvas->sortingOrder, c.changes ? c.ads : unchanged);
  EXPECT_EQ(ui.gameplayCanvas->sortingOrder, c.changes ? c.gameplay : unchanged);
  EXPECT_EQ(ui.backButtonCanvas->sortingOrder, c.changes ? c.backButton : unchanged);
  // A known value switches on `overrideSorting` for all three canvases, including the two set to
  // 0; an unknown one switches it on for none.
  for (const auto& canvas : {ui.adsCanvas, ui.gameplayCanvas, ui.backButtonCanvas}) {
    EXPECT_EQ(canvas->overrideSorting, c.changes) << canvas->name();
  }
}

// Value 0 raises the gameplay canvas, 1 the ads canvas and 2 the back button's, each to 90 with
// the others at 0. The values 3 and -1 lie just outside that range and change nothing.
INSTANTIATE_TEST_SUITE_P(Values, ChangeCanvasOrderTest,
                         ::testing::Values(CanvasCase{0, 0, 90, 0, true},
                                           CanvasCase{1, 90, 0, 0, true},
                                           CanvasCase{2, 0, 0, 90, true},
                                           CanvasCase{3, 0, 0, 0, false},
                                           CanvasCase{-1, 0, 0, 0, false}));

// `canvasT` takes the same numbers as `ChangeCanvasOrder`: 2 for the back button's canvas, 1 for
// the ads canvas. Both panels start hidden, so each value is in place before its panel is first
// shown.
TEST_F(UIManagerTest, APanelRaisesItsCanvasWhileShownAndAnyHiddenPanelPutsGameplayBack) {
  InterfaceRig ui = makeInterface();
  Ref<GameObject> quit = hidden(make("QuitPanel", &*ui.object));
  quit->addComponent<game::CanvasOrderManager>()->canvasT = 2;
  Ref<GameObject> offer = hidden(make("OfferPanel", &*ui.object));
  offer->addComponent<game::CanvasOrderManager>()->canvasT = 1;

  offer->setActive(true);
  EXPECT_EQ(ui.adsCanvas->sortingOrder, 90);
  quit->setActive(true);
  EXPECT_EQ(ui.backButtonCanvas->sortingOrder, 90);
  EXPECT_EQ(ui.adsCanvas->sortingOrder, 0);

  // The other panel is still up, yet the gameplay canvas goes back on top.
  offer->setActive(false);
  EXPECT_EQ(ui.gameplayCanvas->sortingOrder, 90);
  EXPECT_EQ(ui.backButtonCanvas->sortingOrder, 0);
  EXPECT_EQ(ui.adsCanvas->sortingOrder, 0);

  // Showing the panel a second time must raise its canvas again, so the work has to hang on each
  // showing and not just on the first.
  quit->setActive(false);
  quit->setActive(true);
  EXPECT_EQ(ui.backButtonCanvas->sortingOrder, 90);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace ui_testing
