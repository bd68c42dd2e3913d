// The invariants of a scenario run with `invariants on`: each rule holds
// through ordinary play, and each catches the fault it is about when the
// game is put into that state by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ads/UIAdManager.h"
#include "level/GameManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/Toggle.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"
#include "tools/InvariantChecker.h"
#include "tools/ObjectPaths.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"
#include "ui/GameplayReferences.h"
#include "ui/UIManager.h"
#include "weapons/WeaponManager.h"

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

// The level's opening draw is over: the pistol is in hand.
constexpr const char* kDrawn = "frames 20\n";

class InvariantCheckerTest : public ::testing::Test {
 protected:
  InvariantCheckerTest() { std::ofstream(settingsFile) << "[game]\nplatform = \"desktop\"\n"; }

  using Tamper = std::function<void(engine::Engine&)>;
  // A stretch of script, then what is done to the game by hand after it.
  struct Phase {
    std::string script;
    Tamper tamper;
  };

  // Runs the phases in turn (every script but the first goes after `boot`);
  // returns what the first failing command found ("" when none failed) and
  // keeps the invariant it broke.
  std::string RunPhases(const std::vector<Phase>& phases) {
    ScenarioRunner runner(settingsFile);
    for (std::size_t p = 0; p < phases.size(); ++p) {
      const ScenarioScript script =
          ScenarioScript::Parse((p == 0 ? "" : "boot\n") + phases[p].script);
      EXPECT_TRUE(script.ok()) << phases[p].script;
      for (std::size_t i = p == 0 ? 0 : 1; i < script.commands().size(); ++i) {
        if (std::string found = runner.Execute(script.commands()[i]); !found.empty()) {
          broken = runner.brokenInvariant();
          return found;
        }
      }
      if (phases[p].tamper) phases[p].tamper(runner.game()->engine());
    }
    broken.clear();
    return "";
  }

  // Runs `before`, then `tamper` on the game, then `after`.
  std::string Run(const std::string& before, const Tamper& tamper, const std::string& after) {
    return RunPhases({{before, tamper}, {after, nullptr}});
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
  const char* before = "";           // more of the script before the tamper
  const char* after = "frames 3\n";  // the script after it
};

class InvariantFaults : public InvariantCheckerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(InvariantFaults, AreCaughtByName) {
  const Fault& fault = GetParam();
  const std::string found = Run(fault.stored + std::string(kSetUp) +
                                    (fault.inLevel ? kToLevel1 : "frames 5\n") + fault.before,
                                fault.tamper, fault.after);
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

// A fault that the game's own hooks would mend at once, held in place: `each`
// runs at the end of every frame, after the game's late-frame hooks.
class LateTamper final : public engine::Component {
 public:
  LateTamper() = default;
  LateTamper(const LateTamper&) = default;
  std::function<void()> each;

 protected:
  void onLateFrame() override { each(); }
};

void EveryFrame(engine::Engine& e, std::function<void()> each) {
  e.createObject("LateTamper")->addComponent<LateTamper>()->each = std::move(each);
}

// `each` runs after every later scene load, once the interface root has set
// its panels for the new scene: what a faulty root would leave behind.
void AfterEveryLoad(engine::Engine& e, std::function<void()> each) {
  static const char owner = 0;
  e.scenes().sceneLoaded().add(engine::Callback<engine::Scene, engine::LoadMode>(
      &owner, "after every load",
      [each = std::move(each)](engine::Scene, engine::LoadMode) { each(); }));
}

kit::CharacterDriver& PlayerDriver(engine::Engine& engine) {
  for (const auto& driver : engine.findObjectsOfType<kit::CharacterDriver>()) {
    if (driver->isPlayer) return *driver;
  }
  throw std::runtime_error("no player");
}

game::UIManager& Root() {
  return *game::UIManager::instance;
}

game::GameplayReferences& Hud() {
  return *Root().Gameplay();
}

// The loadout's energy gun put in the special slot, with `shots` left.
engine::GameObject& CarryEnergyGun(engine::Engine& e, std::int32_t shots) {
  kit::CharacterDriver& player = PlayerDriver(e);
  engine::GameObject& gun = *player.getComponent<game::WeaponManager>()->energyGunWeapon;
  if (player.weapons.size() < 3) player.weapons.resize(3);
  player.weapons[2].weaponObject = engine::Ref<engine::GameObject>(gun);
  auto firearm = gun.getComponent<kit::Firearm>();
  firearm->ammoCount = shots;
  firearm->clip = std::min(shots, firearm->clipSize);
  return gun;
}

// A routine on the interface root that stands for a scene load waiting its turn.
engine::TimedRoutine Linger() {
  co_await engine::WaitSeconds{30.0};
}

void AddPendingLoad() {
  Root().startRoutine(Linger());
}

void ShowPanel(engine::Engine& e, const char* path) {
  At(e, path).setActive(true);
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
        Fault{"UnlockFlagOutOfRange", "", false,
              [](engine::Engine& e) { e.store().setInt("ThirdRifleUnlocked", 2); },
              InvariantChecker::kStoredDataInRange, "ThirdRifleUnlocked holds 2"},
        Fault{"StarsGoingDown", "set-store Level2 3\n", false,
              [](engine::Engine& e) { e.store().setInt("Level2", 1); },
              InvariantChecker::kStoredDataInRange, "Level2 went down from 3 to 1"},
        Fault{"TotalGoingDown", "set-store AVWTotal 2\n", false,
              [](engine::Engine& e) { e.store().setInt("AVWTotal", 1); },
              InvariantChecker::kStoredDataInRange, "AVWTotal went down"},
        Fault{"AnErrorLogged", "", false, [](engine::Engine&) { engine::Log::error("boom"); },
              InvariantChecker::kNoErrorLogged, "error: boom"},
        // The weapon in hand.
        Fault{"TheGunInHandGone", "", true,
              [](engine::Engine& e) { PlayerDriver(e).weapons.at(0).weaponObject = {}; },
              InvariantChecker::kGunInHand, "the player holds weapon 1, and its slot holds no gun",
              kDrawn},
        Fault{"NoGunInHand", "", true, [](engine::Engine& e) { PlayerDriver(e).selectWeapon(0); },
              InvariantChecker::kGunInHand, "holds no gun (weapon number 0)", "", "frames 20\n"},
        Fault{"ASpentRentalKeptInHand", "", true,
              [](engine::Engine& e) {
                // A spent rental is never drawn: the rental is taken loaded,
                // then run dry in the hand (its bar goes, as for a last shot)
                // while a pop-up flag with no pop-up on screen keeps the
                // player's own gun from coming back.
                PlayerDriver(e).getComponent<game::WeaponManager>()->EquipSpecialWeapon(
                    game::WeaponPickupType::EnergyGun);
                EveryFrame(e, [&e] {
                  if (PlayerDriver(e).currentWeapon() != 3) return;
                  CarryEnergyGun(e, 0);
                  At(e, "Interface/GameplayCanvas/HUD/SpecialBar").setActive(false);
                  e.findObjectOfType<game::UIAdManager>()->adDisplayed = true;
                });
              },
              InvariantChecker::kGunInHand, "keeps the spent rental EnergyGun in hand", "",
              "frames 20\n"},
        // The special-weapon bar.
        Fault{"TheSpecialBarWithoutARental", "", true,
              [](engine::Engine& e) {
                EveryFrame(e, [&e] { ShowPanel(e, "Interface/GameplayCanvas/HUD/SpecialBar"); });
              },
              InvariantChecker::kSpecialBarFollowsRental,
              "the special-weapon bar is shown but the player holds no rental"},
        Fault{"ARentalWithoutItsBar", "", true,
              [](engine::Engine& e) {
                EveryFrame(e, [&e] {
                  CarryEnergyGun(e, 40);
                  At(e, "Interface/GameplayCanvas/HUD/SpecialBar").setActive(false);
                });
              },
              InvariantChecker::kSpecialBarFollowsRental,
              "holds the rented EnergyGun (40 shots) but the special-weapon bar is hidden"},
        Fault{"TheSpecialBarBoundToAnotherGun", "", true,
              [](engine::Engine& e) {
                EveryFrame(e, [&e] {
                  CarryEnergyGun(e, 40);
                  ShowPanel(e, "Interface/GameplayCanvas/HUD/SpecialBar");
                  Hud().specialWeaponAmmoBar->target = PlayerDriver(e).weapons.at(0).gun();
                });
              },
              InvariantChecker::kSpecialBarFollowsRental, "bound to the Pistol, not to the rented"},
        Fault{"AWeaponBarTakingNoTap", "", true,
              [](engine::Engine& e) {
                e.destroyImmediate(
                    *At(e, "Interface/GameplayCanvas/HUD/RifleBar").getComponent<engine::Button>());
              },
              InvariantChecker::kSpecialBarFollowsRental,
              "the rifle bar is shown but takes no tap"},
        // The ammunition pop-up.
        Fault{"TheAmmoPopUpOverALoadedGun", "", true,
              [](engine::Engine& e) {
                EveryFrame(e, [&e] { ShowPanel(e, "Interface/AdsCanvas/AdPopUps/AmmoPopUp"); });
              },
              InvariantChecker::kAmmoPopUpFollowsGun,
              "the ammunition pop-up is shown while the Pistol in hand has", kDrawn},
        // A won level.
        Fault{"APopUpOpenedOverAWonLevel", "", true,
              [](engine::Engine& e) {
                EveryFrame(e, [&e] { ShowPanel(e, "Interface/AdsCanvas/AdPopUps/AmmoPopUp"); });
              },
              InvariantChecker::kNothingOverWonLevel,
              "the ammo pop-up opened after the level's last enemy died",
              "frames 20\nkill-enemies\nempty-gun\n"},
        Fault{"APopUpOverTheLevelCompletePanel", "", true,
              [](engine::Engine& e) {
                EveryFrame(e, [&e] { ShowPanel(e, "Interface/AdsCanvas/AdPopUps/AmmoPopUp"); });
              },
              InvariantChecker::kNothingOverWonLevel,
              "the ammo panel is shown over the level-complete panel",
              "frames 20\nempty-gun\nframes 2\n",
              "kill-enemies\nseconds 3\n"},
        // Scene loads.
        Fault{"TwoLoadsPending", "", false,
              [](engine::Engine&) {
                AddPendingLoad();
                AddPendingLoad();
              },
              InvariantChecker::kOneLoadPending, "2 scene loads are pending at once"},
        Fault{"TwoScenesLoadedInOneFrame", "", false,
              [](engine::Engine& e) {
                e.scenes().loadAsync("Lvl_Select");
                e.scenes().loadAsync("Tutorial");
              },
              InvariantChecker::kOneLoadPending,
              "2 scenes loaded one after the other with no look at the first in between: "
              "\"Lvl_Select\", then \"Tutorial\"",
              "", "frames 10\n"},
        // Panels of another scene.
        Fault{"TheRateUsPanelCarriedIntoTheLevelSelect", "", true,
              [](engine::Engine& e) {
                const char* rateUs = "Interface/BackButtonCanvas/RateUs";
                ShowPanel(e, rateUs);
                AfterEveryLoad(e, [&e, rateUs] { ShowPanel(e, rateUs); });
                e.scenes().load("Lvl_Select");
              },
              InvariantChecker::kPanelsStayInScene,
              "the rate-us panel opened in the scene \"Level1\" is still shown in the scene "
              "\"Lvl_Select\""}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST_F(InvariantCheckerTest, ALoadAskedForBeforeAnotherSceneLoadedMustNotOutliveIt) {
  // One load waits its second; another scene loads meanwhile, and the
  // earlier load is still there to throw the player out of it.
  const std::string found =
      RunPhases({{std::string(kSetUp) + "frames 5\n", [](engine::Engine&) { AddPendingLoad(); }},
                 {"frames 1\n",
                  [](engine::Engine& e) {
                    AfterEveryLoad(e, [] {
                      if (Root().PendingLoads() == 0) AddPendingLoad();
                    });
                    e.scenes().load("Lvl_Select");
                  }},
                 {"frames 3\n", nullptr}});
  EXPECT_EQ(broken, InvariantChecker::kOneLoadPending) << found;
  EXPECT_THAT(found, HasSubstr("a load asked for before the scene \"Lvl_Select\" loaded is "
                               "still pending"));
}

TEST_F(InvariantCheckerTest, ARentalComesAndGoesWithItsBar) {
  // Rented, put away with the pistol key and taken back with the key of the
  // special weapon, then fired dry: the bar follows it throughout, and the
  // spent rental hands the pistol back.
  const auto rent = [](engine::Engine& e) {
    engine::GameObject& bar = At(e, "Interface/GameplayCanvas/HUD/SpecialBar");
    if (!bar.getComponent<engine::Button>()) bar.addComponent<engine::Button>();
    PlayerDriver(e).getComponent<game::WeaponManager>()->EquipSpecialWeapon(
        game::WeaponPickupType::EnergyGun);
  };
  const std::string found =
      RunPhases({{std::string(kSetUp) + kToLevel1 + kDrawn, rent},
                 {"frames 20\nexpect-active Interface/GameplayCanvas/HUD/SpecialBar true\n"
                  "weapon-key 1\nframes 20\n"
                  "expect-active Interface/GameplayCanvas/HUD/SpecialBar true\n"
                  "weapon-key 3\nframes 20\nempty-gun\nframes 30\n"
                  "expect-active Interface/GameplayCanvas/HUD/SpecialBar false\n",
                  nullptr}});
  EXPECT_EQ(found, "");
  EXPECT_EQ(broken, "");
}

TEST_F(InvariantCheckerTest, AGunDrawnUnderTheAmmoPopUpClosesItInTheNextFrame) {
  // The rifle drawn over the empty pistol has its first late frame, which
  // closes the pop-up, in the frame after the one that drew it.
  EXPECT_EQ(Run(std::string(kSetUp) + kToLevel1 + kDrawn, nullptr,
                "empty-gun\nframes 2\n"
                "expect-active Interface/AdsCanvas/AdPopUps/AmmoPopUp true\n"
                "weapon-key 2\nframes 30\n"
                "expect-active Interface/AdsCanvas/AdPopUps/AmmoPopUp false\n"),
            "");
  EXPECT_EQ(broken, "");
}

TEST_F(InvariantCheckerTest, TheWeaponKeysTakeTheirGunInHand) {
  // Each key for one frame; the switch is carried out over the frames after.
  std::string inHand;
  const auto read = [&inHand](engine::Engine& e) {
    kit::CharacterDriver& player = PlayerDriver(e);
    inHand += std::to_string(player.currentWeapon());
  };
  RunPhases({{std::string(kSetUp) + kToLevel1 + kDrawn, read},
             {"weapon-key 2\nframes 20\n", read},
             {"weapon-key 1\nframes 20\n", read}});
  EXPECT_EQ(inHand, "121");
  EXPECT_EQ(broken, "");
}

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
