// The invariants of a scenario run with `invariants on`: each rule holds
// through ordinary play, and each catches the fault it is about when the
// game is put into that state by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/GameRunner.h"
#include "app/InvariantChecker.h"
#include "app/ObjectPaths.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "level/GameManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Toggle.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {

using game::InvariantChecker;
using game::ScenarioRunner;
using game::ScenarioScript;

constexpr const char* kSetUp =
    "platform desktop\n"
    "setting ads.sdk.init_delay_seconds 0\n"
    "setting ads.sdk.load_latency_seconds 0\n"
    "setting ads.sdk.consent_delay_seconds 0\n"
    "boot\n"
    "invariants on\n";
constexpr const char* kToLevel1 =
    "frames 5\n"
    "tap Interface/GameplayCanvas/MainMenu/PlayButton\n"
    "until-scene Level1 10\n";

class InvariantCheckerTest : public ::testing::Test {
 protected:
  InvariantCheckerTest() { std::ofstream(settingsFile) << "[game]\nplatform = \"desktop\"\n"; }

  // Runs `before`, then `tamper` on the game, then `after`; returns what the
  // first failing command found ("" when none failed) and keeps the
  // invariant it broke.
  std::string Run(const std::string& before, const std::function<void(engine::Engine&)>& tamper,
                  const std::string& after) {
    ScenarioRunner runner(settingsFile);
    const ScenarioScript first = ScenarioScript::Parse(before);
    EXPECT_TRUE(first.ok());
    for (const ScenarioScript::Command& command : first.commands()) {
      if (std::string found = runner.Execute(command); !found.empty()) {
        broken = runner.brokenInvariant();
        return found;
      }
    }
    if (tamper) tamper(runner.game()->engine());
    const ScenarioScript second = ScenarioScript::Parse("boot\n" + after);
    EXPECT_TRUE(second.ok());
    for (std::size_t i = 1; i < second.commands().size(); ++i) {
      if (std::string found = runner.Execute(second.commands()[i]); !found.empty()) {
        broken = runner.brokenInvariant();
        return found;
      }
    }
    broken.clear();
    return "";
  }

  testing_support::TempDir dir;
  std::filesystem::path settingsFile = dir.path() / "settings.toml";
  std::string broken;
};

engine::GameObject& At(engine::Engine& engine, const char* path) {
  engine::GameObject* object = game::ObjectPaths::Find(engine, path);
  if (!object) throw std::runtime_error(std::string("no object at ") + path);
  return *object;
}

TEST_F(InvariantCheckerTest, OrdinaryPlayKeepsEveryInvariant) {
  // Pause and resume by the back key and by the buttons, a fight, a win, the
  // level-complete panel and the way back to the level select.
  const std::string found = Run(std::string(kSetUp) + kToLevel1, nullptr,
                                "back\nframes 30\nback\nframes 30\n"
                                "tap Interface/GameplayCanvas/HUD/PauseButton\nframes 10\n"
                                "tap Interface/GameplayCanvas/HUD/PausePopUp/ResumeButton\n"
                                "aim-fire Enemies/Enemy1 1\nmove 0.5 0.5 1\n"
                                "kill-enemies\nseconds 3\n"
                                "expect-active Interface/GameplayCanvas/LevelComplete true\n"
                                "tap Interface/BackButtonCanvas/RateUs/ReviewPage/RateUsClose\n"
                                "tap Interface/GameplayCanvas/LevelComplete/LevelSelectButton\n"
                                "until-scene Lvl_Select 10\nframes 30\n");
  EXPECT_EQ(found, "");
  EXPECT_EQ(broken, "");
}

struct Fault {
  const char* name;
  const char* stored;  // set-store lines before the run
  bool inLevel;
  std::function<void(engine::Engine&)> tamper;
  std::string_view invariant;
  const char* mentions;
};

class InvariantFaults : public InvariantCheckerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(InvariantFaults, AreCaughtByName) {
  const Fault& fault = GetParam();
  const std::string found =
      Run(fault.stored + std::string(kSetUp) + (fault.inLevel ? kToLevel1 : "frames 5\n"),
          fault.tamper, "frames 3\n");
  EXPECT_EQ(broken, fault.invariant) << found;
  EXPECT_THAT(found, HasSubstr("invariant " + std::string(fault.invariant) + " broken"));
  EXPECT_THAT(found, HasSubstr(fault.mentions));
}

game::GameManager& Level(engine::Engine& engine) {
  return *engine.findObjectOfType<game::GameManager>();
}

kit::CharacterVitality& PlayerHealth(engine::Engine& engine) {
  for (const auto& driver : engine.findObjectsOfType<kit::CharacterDriver>()) {
    if (driver->isPlayer) return *driver->getComponent<kit::CharacterVitality>();
  }
  throw std::runtime_error("no player");
}

// A faulty clock on the level: holds its timer where it is, or moves it
// on however the level is, every frame.
class TimerTamper final : public engine::Component {
 public:
  TimerTamper() = default;
  TimerTamper(const TimerTamper&) = default;
  engine::Ref<game::GameManager> level;
  float held = -1.0f;  // >= 0: the timer stays here
  float step = 0.0f;   // added every frame

 protected:
  void onLateFrame() override {
    if (held >= 0.0f) level->timer = held;
    level->timer += step;
  }
};

void TamperTimer(engine::Engine& e, float held, float step) {
  auto tamper = e.createObject("TimerTamper")->addComponent<TimerTamper>();
  tamper->level = engine::Ref<game::GameManager>(&Level(e));
  tamper->held = held;
  tamper->step = step;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InvariantFaults,
    ::testing::Values(
        Fault{"LevelPausedWithoutAPanel", "", true,
              [](engine::Engine& e) { Level(e).SetPauseTimer(true); },
              InvariantChecker::kPauseFollowsPanels, "level controller is paused"},
        Fault{"PausePanelOverARunningLevel", "", true,
              [](engine::Engine& e) {
                At(e, "Interface/GameplayCanvas/HUD/PausePopUp").setActive(true);
              },
              InvariantChecker::kPauseFollowsPanels, "pause shown"},
        Fault{"PlayerSafeWhileTheLevelRuns", "", true,
              [](engine::Engine& e) { PlayerHealth(e).takesDamage = false; },
              InvariantChecker::kPauseFollowsPanels, "damage intake is off"},
        Fault{"EnemiesFrozenWhileTheLevelRuns", "", true,
              [](engine::Engine& e) { Level(e).PauseRigidBodies(); },
              InvariantChecker::kPauseFollowsPanels, "is frozen"},
        Fault{"TimerStandingWhileTheLevelRuns", "", true,
              [](engine::Engine& e) { TamperTimer(e, 1.0f, 0.0f); },
              InvariantChecker::kPauseFollowsPanels, "timer stands at"},
        Fault{"TimerMovingWhileThePausePanelIsShown", "", true,
              [](engine::Engine& e) {
                e.guarded([&] {
                  At(e, "Interface/GameplayCanvas/HUD/PauseButton")
                      .getComponent<engine::Button>()
                      ->click();
                });
                TamperTimer(e, -1.0f, 0.25f);
              },
              InvariantChecker::kPauseFollowsPanels, "timer moved"},
        Fault{"HudInTheMenu", "", false,
              [](engine::Engine& e) { At(e, "Interface/GameplayCanvas/HUD").setActive(true); },
              InvariantChecker::kPanelsMatchScene, "HUD is shown in the scene \"menu\""},
        Fault{"DeathPopUpInTheMenu", "", false,
              [](engine::Engine& e) {
                At(e, "Interface/AdsCanvas/AdPopUps/DeathPopUp").setActive(true);
              },
              InvariantChecker::kPanelsMatchScene, "death pop-up"},
        Fault{"StarsOutOfRange", "", false,
              [](engine::Engine& e) { e.store().setInt("Level3", 4); },
              InvariantChecker::kStoredDataInRange, "Level3 holds 4"},
        Fault{"WeaponVariantOutOfRange", "", false,
              [](engine::Engine& e) { e.store().setInt("CurrentEquipedRifle", 3); },
              InvariantChecker::kStoredDataInRange, "CurrentEquipedRifle holds 3"},
        Fault{"StarsGoingDown", "set-store Level2 3\n", false,
              [](engine::Engine& e) { e.store().setInt("Level2", 1); },
              InvariantChecker::kStoredDataInRange, "Level2 went down from 3 to 1"},
        Fault{"TotalGoingDown", "set-store AVWTotal 2\n", false,
              [](engine::Engine& e) { e.store().setInt("AVWTotal", 1); },
              InvariantChecker::kStoredDataInRange, "AVWTotal went down"},
        Fault{"AnErrorLogged", "", false, [](engine::Engine&) { engine::Log::error("boom"); },
              InvariantChecker::kNoErrorLogged, "error: boom"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST_F(InvariantCheckerTest, AScreenWithNoWayOutIsStuck) {
  // Every control disabled and the menu's back-key manager gone: the back
  // key and the taps lead nowhere.
  const auto lockEverything = [](engine::Engine& e) {
    for (const auto& button : e.findObjectsOfType<engine::Button>()) button->interactable = false;
    for (const auto& toggle : e.findObjectsOfType<engine::Toggle>()) toggle->interactable = false;
    At(e, "BackButton").setActive(false);
  };
  const std::string found =
      Run(std::string(kSetUp) + "frames 5\n", lockEverything, "back\nseconds 5\n");
  EXPECT_EQ(found, "");  // not yet: the screen may still be on its way
  const std::string later =
      Run(std::string(kSetUp) + "frames 5\n", lockEverything, "back\nseconds 8\n");
  EXPECT_EQ(broken, InvariantChecker::kNotStuck) << later;
  EXPECT_THAT(later, HasSubstr("nothing leads out of the scene \"menu\""));
}

TEST_F(InvariantCheckerTest, WaitingWithoutTryingAWayOutIsNotStuck) {
  EXPECT_EQ(Run(std::string(kSetUp) + "frames 5\n", nullptr, "seconds 20\n"), "");
  // The quit panel waits for its answer as long as the player likes.
  EXPECT_EQ(Run(std::string(kSetUp) + "frames 5\n", nullptr, "back\nseconds 20\n"), "");
}

TEST_F(InvariantCheckerTest, AScreenLeftAndComeBackToBetweenFramesIsNotStuck) {
  // The pause button opens the pause panel and the back key closes it before
  // the checker saw a frame with it: both did lead out, so the taps that
  // change nothing after them do not make the level a screen without a way out.
  EXPECT_EQ(Run(std::string(kSetUp) + kToLevel1, nullptr,
                "tap Interface/GameplayCanvas/HUD/PauseButton\nback\n"
                "tap Interface/GameplayCanvas/HUD/PistolBar\n"
                "tap Interface/GameplayCanvas/HUD/RifleBar\nseconds 10\n"),
            "");
  EXPECT_EQ(broken, "");
}

TEST_F(InvariantCheckerTest, ACommandRunningTooLongBreaksRunCompletes) {
  const std::string found = Run(std::string(kSetUp), nullptr, "seconds 601\n");
  EXPECT_EQ(broken, InvariantChecker::kRunCompletes);
  EXPECT_THAT(found, HasSubstr("frames without returning"));
}

TEST_F(InvariantCheckerTest, TapsMustReachTheirControlWhileTheInvariantsAreOn) {
  // The quit panel lies over the main menu.
  const std::string covered = Run(std::string(kSetUp) + "frames 5\nback\n", nullptr,
                                  "tap Interface/GameplayCanvas/MainMenu/PlayButton\n");
  EXPECT_THAT(covered, HasSubstr("cannot be tapped: covered by"));
  EXPECT_EQ(broken, "");
  // Without them the runner taps whatever the script names.
  const std::string anyway =
      Run("platform desktop\nboot\nframes 5\nback\n", nullptr,
          "tap Interface/GameplayCanvas/MainMenu/PlayButton\nuntil-scene Level1 10\n");
  EXPECT_EQ(anyway, "");
}

}  // namespace
