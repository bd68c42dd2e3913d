/*
 * Plays a stretch of levels through the real interface and checks each step on the way. Start()
 * boots the game, PlayNext() plays one level and moves on to the next, and Finish() prints the
 * report and gives the exit code. A check that fails throws from Expect(), and Attempt() turns
 * that into the failed state that stops the run. For this the code keeps the current place, road
 * and step in where_, road_ and step_, which the failure message quotes. The plan picks what
 * happens in a level and after it, and DemoFight does the fighting.
 */
#include "tools/GameDemo.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "ads/GoogleMobAds.h"
#include "callerid/SyncMeController.h"
#include "core/StoredKeys.h"
#include "game/GameRunner.h"
#include "game/Settings.h"
#include "game/content/LevelSelectContent.h"
#include "level/GameManager.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "tools/DemoFight.h"
#include "tools/DemoPaths.h"
#include "tools/GameDriver.h"
#include "tools/HeadlessRunner.h"

namespace game {

namespace {

using namespace demo_paths;

using Clock = std::chrono::steady_clock;

// A road that did not go as it should, or a level that was not won.
class DemoFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Game time the demo gives a scene load, an ad and its payout, a setup.
constexpr double kSceneWait = 20.0;
// Bounds the wait for an ad to leave the screen as well as the waits for a reward and for the
// caller-ID state to change.
constexpr double kRewardWait = 20.0;

// Counts from 1 in play order: the level at index 2 is number 3. A value that is not in the list
// gives one more than the list's size.
int NumberOf(Levels level) {
  const auto at = std::find(kAllLevels.begin(), kAllLevels.end(), level);
  return static_cast<int>(at - kAllLevels.begin()) + 1;
}

// The reverse of NumberOf(). Number 0 wraps to a huge index, so at() throws for it just as it does
// for a number past the end; Attempt() does not catch that exception.
Levels LevelNumbered(int number) {
  return kAllLevels.at(static_cast<std::size_t>(number - 1));
}

}  // namespace

// What the bot does in a level besides winning it.
enum class GameDemo::InLevel {
  Fight,                // just the fight
  AmmunitionAd,         // empty the pistol into the ground: the ammunition pop-up and its ad
  Pause,                // the back key two seconds in: the pause panel
  DeathAndRevive,       // let the enemies win: the death pop-up and its revive ad
  Rental,               // walk to the level's special weapon: the rental pop-up
  AmmunitionWithoutAd,  // the ammunition pop-up again, paid by the caller-ID service
};

// How the player goes on from a won level to the next one.
enum class GameDemo::After {
  NextLevel,        // the level-complete panel's next-level control
  LevelSelectShop,  // the power-up and the weapon unlock by ad in the level select
  MenuCallerIdOn,   // the level select's and the menu's back keys, the tutorial,
                    // the caller-ID setup switching the ads off
  MenuCallerIdOff,  // the player switches the caller-ID service off again
};

// The plan: which level takes which road. Every road gets what it needs
// itself (a road paid by the caller-ID service turns the service on first,
// the level select's back chain retires the "new" banner, the caller-ID
// switch in the settings is turned on before it is turned off), so any
// stretch of levels plays as well as the whole game.
struct GameDemo::Step {
  Levels level;
  InLevel in;
  After after;
};

// The table is built and checked at compile time, so a change to the list of levels that breaks
// the plan stops the build and not a run.
const std::array<GameDemo::Step, kLevelCount>& GameDemo::Plan() {
  using I = InLevel;
  using A = After;
  // The levels that take a road of their own, from the first one on; every
  // level after them is fought and left by the next-level control.
  static constexpr std::array<Step, 7> kRoads = {{
      {Levels::Level1, I::AmmunitionAd, A::LevelSelectShop},
      {Levels::Level2, I::Pause, A::NextLevel},
      {Levels::Level3, I::DeathAndRevive, A::NextLevel},
      {Levels::Level4, I::Fight, A::NextLevel},
      {Levels::Level5, I::Rental, A::NextLevel},
      {Levels::Level6, I::Fight, A::MenuCallerIdOn},
      {Levels::Level7, I::AmmunitionWithoutAd, A::MenuCallerIdOff},
  }};
  static_assert(kRoads.size() <= kLevelCount,
                "GameDemo::Plan: the game has fewer levels than the roads are planned on; move "
                "the roads of the levels that went onto the others");
  static constexpr std::array<Step, kLevelCount> kPlan = [] {
    std::array<Step, kLevelCount> plan{};
    for (std::size_t i = 0; i < kLevelCount; ++i) {
      // Index 1 takes the Level2 row from the table above; index 7 is past its seven rows and gets
      // a plain fight and the next-level control.
      plan[i] = i < kRoads.size() ? kRoads[i] : Step{kAllLevels[i], I::Fight, A::NextLevel};
    }
    return plan;
  }();
  static constexpr bool kInPlayOrder = [] {
    for (std::size_t i = 0; i < kLevelCount; ++i) {
      // PlanFor() finds a row by the level's number alone, so a row out of order would give a
      // level the road of another one.
      if (kPlan[i].level != kAllLevels[i]) return false;
    }
    return true;
  }();
  static_assert(kInPlayOrder,
                "GameDemo::Plan: the roads are planned on the levels in play order, Level1 first");
  return kPlan;
}

const GameDemo::Step& GameDemo::PlanFor(Levels level) {
  return Plan().at(static_cast<std::size_t>(NumberOf(level) - 1));
}

// The switch has no default and the line after it covers a value outside the enum. The names match
// those DemoFight notes for the roads it completes, so the failure message and the table use the
// same words.
std::string_view GameDemo::RoadName(InLevel road) {
  switch (road) {
    case InLevel::Fight:
      return "fight";
    case InLevel::AmmunitionAd:
      return "ammunition ad";
    case InLevel::Pause:
      return "back key and pause";
    case InLevel::DeathAndRevive:
      return "death and revive";
    case InLevel::Rental:
      return "weapon rental";
    case InLevel::AmmunitionWithoutAd:
      return "ammunition without an ad";
  }
  return "fight";
}

std::string_view GameDemo::RoadName(After road) {
  switch (road) {
    case After::NextLevel:
      return "next level";
    case After::LevelSelectShop:
      return "level select shop";
    case After::MenuCallerIdOn:
      return "menu tour and caller-ID on";
    case After::MenuCallerIdOff:
      return "caller-ID off";
  }
  return "next level";
}

// Reads "4" as {4, 4} and "3-5" as {3, 5}. Anything else gives nothing: "5-3" is out of order, "0"
// is below the first level, "3-" has an empty end, and in "1-2-3" the second part "2-3" is not a
// whole number.
std::optional<std::pair<int, int>> GameDemo::ParseLevels(std::string_view text) {
  const auto number = [](std::string_view part) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character that is not a digit, so the end is compared as well;
    // otherwise "3x" would pass as 3.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
      return std::nullopt;
    }
    return value;
  };
  const std::size_t dash = text.find('-');
  // Without a dash the position is npos, and substr then gives the whole text.
  const std::optional<int> first = number(text.substr(0, dash));
  const std::optional<int> last =
      dash == std::string_view::npos ? first : number(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *last > int{kLevelCount} || *first > *last)
    return std::nullopt;
  return std::pair{*first, *last};
}

GameDemo::GameDemo(DemoOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out), progress_(out_, options_.liveLine) {}

// The runner goes first, so the game can still log while it shuts down and has let go of its files
// before their folder is removed. An error in the removal is dropped, as a destructor must not
// throw.
GameDemo::~GameDemo() {
  runner_.reset();
  if (console_) engine::Log::removeSink(console_);
  if (ownsDataDir_ && !KeepsData()) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
}

// A folder named in the options is never deleted. A temporary one stays when asked for or after a
// failure, where its log and save are worth a look; as failed_ can change, the answer at boot may
// differ from the one at the end.
bool GameDemo::KeepsData() const {
  return !ownsDataDir_ || options_.keep || failed_;
}

// ---- frames ----

engine::Engine& GameDemo::Host() {
  // The runner is made in Boot(), so this and Driver() must not be called before it exists.
  return runner_->engine();
}

GameDriver& GameDemo::Driver() {
  return runner_->driver();
}

// Runs as the driver's frame hook, so it must stay short and must not run frames itself.
void GameDemo::AfterFrame() {
  // The caller-ID setup screens wait for the player; the player answers
  // them here, on the main thread, as a person's tap would.
  std::function<void(std::int32_t)> answer;
  {
    std::lock_guard lock(setupMutex_);
    // The answer is taken out under the lock and called after the lock is released, so a handler
    // that stores another answer meanwhile is not held up.
    answer = std::move(setupAnswer_);
    // A moved-from std::function may still hold something, so it is emptied by hand; otherwise the
    // same request could be answered twice.
    setupAnswer_ = nullptr;
  }
  if (answer) {
    Say(finishSetup_ ? "caller-ID: the setup screens opened; the player goes through them"
                     : "caller-ID: the setup screens opened; the player leaves them for now");
    answer(finishSetup_ ? javaside::CallerIdSdkSimulation::kSetupOk
                        : javaside::CallerIdSdkSimulation::kSetupCanceled);
  }
  // Counts frames while a level is being fought; PrintSpeed() shows the rest of the game time as
  // menus and loads.
  if (fighting_) levelSeconds_ += Driver().frameSeconds();
  Progress();
}

void GameDemo::Frame() {
  Driver().Frame();
}

void GameDemo::Seconds(double seconds) {
  Driver().Seconds(seconds);
}

bool GameDemo::RunUntil(const std::function<bool()>& done, double seconds) {
  return Driver().RunUntil(done, seconds);
}

// The driver returns an empty text once the scene is there, and otherwise a text that goes into
// the failure message.
void GameDemo::UntilScene(const std::string& name) {
  step_ = "wait for the scene \"" + name + "\"";
  const std::string found = Driver().UntilScene(name, kSceneWait);
  Expect(found.empty(), "\"" + name + "\" did not load; " + found);
}

// ---- the interface ----

bool GameDemo::Active(std::string_view path) {
  return Driver().Shown(path);
}

// Finds an object whether or not it is shown, and fails the demo when the path leads nowhere.
// Callers keep the reference, so they need not look up the path in each frame.
engine::Ref<engine::GameObject> GameDemo::Object(std::string_view path) {
  std::string why;
  engine::GameObject* object = Driver().Find(path, &why);
  Expect(object != nullptr, why);
  return engine::Ref<engine::GameObject>(object);
}

// An empty reference counts as not shown, so callers need no check of their own.
bool GameDemo::Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

int GameDemo::AdsShown() {
  return Driver().AdsShown();
}

// Compares with a count taken before the tap: 3 before and 4 now means an ad ran for it. The ad is
// looked at first, since one that was shown settles the question whatever the caller-ID service
// says.
std::string GameDemo::PaidHow(int adsBefore) {
  if (AdsShown() > adsBefore) return "for an ad";
  if (RewardsWithoutAds()) return "without an ad (caller-ID on)";
  // The reward does not wait for the ad, nor for whether one was loaded.
  return "with no ad to show";
}

bool GameDemo::AdOnScreen() {
  return Driver().AdOnScreen();
}

void GameDemo::Tap(std::string_view path) {
  // Set before the wait below, so that a failure in the wait still names the tap it was for.
  step_ = "tap " + std::string(path);
  // Nothing can be tapped through an ad that fills the screen; after it the
  // player takes a look at the screen before the next tap.
  if (AdOnScreen()) {
    Expect(RunUntil([&] { return !AdOnScreen(); }, kRewardWait), "an ad stayed on the screen");
    Seconds(kLookSeconds);
  }
  const std::string why = Driver().Tap(path);
  Expect(why.empty(), why);
  // Runs one frame so that the tap takes effect; many callers check the screen right after it.
  Frame();
}

void GameDemo::Back() {
  step_ = "the back key";
  Driver().Back();
}

// The only thing that throws DemoFailure apart from a lost level. The text is built even when the
// check holds, so it must not depend on the failure.
void GameDemo::Expect(bool holds, const std::string& what) {
  if (!holds) throw DemoFailure(what);
}

// Asked afresh at each call, because the roads turn the service on and off during a run.
bool GameDemo::RewardsWithoutAds() {
  return SyncMeController::IsSyncMeSetupDone() && !SyncMeController::AdsDisabled();
}

// ---- the run ----

int GameDemo::Run() {
  Start();
  // PlayNext() also returns false at once when the boot failed, so the loop ends there and
  // Finish() reports the failure.
  for (bool more = true; more;) more = PlayNext();
  return Finish();
}

// The clocks are read before Boot(), so the time to start the game is part of the speed line.
void GameDemo::Start() {
  wallStart_ = Clock::now();
  lastStepEnd_ = wallStart_;
  cpuStart_ = ProcessCpuSeconds();
  next_ = options_.firstLevel;
  Attempt([this] { Boot(); });
}

bool GameDemo::PlayNext() {
  if (failed_ || next_ > options_.lastLevel) return false;
  // The wall time counts the demo's work, not the waits between steps.
  wallStart_ += Clock::now() - lastStepEnd_;
  const int number = next_++;
  Attempt([&] { PlayNumbered(number); });
  lastStepEnd_ = Clock::now();
  return !failed_ && next_ <= options_.lastLevel;
}

// Catches failed checks alone. Other exceptions, such as the one for a temporary folder that
// cannot be made, pass on to the caller.
void GameDemo::Attempt(const std::function<void()>& step) {
  try {
    step();
  } catch (const DemoFailure& failure) {
    failed_ = true;
    failure_ = failure.what();
  }
}

void GameDemo::PlayNumbered(int number) {
  const Levels level = LevelNumbered(number);
  where_ = LevelName(level);
  // Only the first level of the stretch is reached from the menu; GoOn() has already led the
  // player to each later one.
  if (number == options_.firstLevel) EnterFirstLevel(level);
  LevelResult result = PlayLevel(level);
  // Stored before the check for a win, so a lost level still gets its row in the table. From here
  // on the roads must go to results_.back(), as result is a copy.
  results_.push_back(result);
  if (!result.won) {
    throw DemoFailure(fmt::format("{} was not won: {} enemy(ies) left after {:.0f} s",
                                  LevelName(level), result.enemies - result.kills,
                                  options_.levelSecondsLimit));
  }
  road_ = "rate-us";
  AnswerRateUs(results_.back());
  // A stretch that ends before the last stage takes neither branch: the run stops with the
  // level-complete panel up.
  if (number < options_.lastLevel) {
    GoOn(level, LevelNumbered(number + 1), results_.back());
  } else if (number == int{kLevelCount}) {
    road_ = "last stage";
    Expect(!Active(kNextLevel), "the next-level control shows after the last stage");
    Road(results_.back(), "last stage: no next-level control",
         "the last stage's panel offers no next level");
  }
}

int GameDemo::Finish() {
  ClearProgress();
  PrintTable();
  PrintSpeed(wallStart_, cpuStart_);
  // A failed run ends here with 1. Below this the boot has succeeded, so runner_ can be used
  // without a check; logged errors are told but leave the exit code at 0.
  if (failed_) {
    PrintWhere();
    out_ << "\nThe demo failed in " << where_ << ", road \"" << road_ << "\", step \"" << step_
         << "\": " << failure_ << "\n";
    return 1;
  }
  if (KeepsData() && options_.tellWhere) PrintWhere();
  const int errors = runner_->errorCount();
  out_ << "\n" << errors << " error(s) logged by the game";
  out_ << (errors == 0 ? ".\n" : " (see the game's log).\n");
  out_ << "Every level won.\n";
  return 0;
}

void GameDemo::Boot() {
  where_ = "the menu";
  road_ = "boot";
  step_ = "start the game";
  if (options_.dataDir.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stagestrike-demo-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dataDir_ = pattern;
    ownsDataDir_ = true;
  } else {
    dataDir_ = options_.dataDir;
    std::filesystem::create_directories(dataDir_);
  }
  Settings settings = Settings::Load(options_.settings);
  // The settings file is read first and then overridden, so the demo's save, logs and seed win
  // over whatever the file says.
  if (!options_.levelsDir.empty()) settings.levelsDir = options_.levelsDir;
  settings.saveFile = dataDir_ / "player.db";
  settings.saveSync = options_.saveSync;
  settings.eventLog = dataDir_ / "events.jsonl";
  settings.logFile = dataDir_ / "game.log";
  settings.engine.randomSeed = options_.seed;
  // As on a phone: the caller-ID partner and the supervisor paths run.
  settings.engine.platform = engine::RuntimePlatform::Android;

  // With the log switched on everything from Info up goes to stdout; otherwise just errors are
  // shown, on stderr, apart from the report.
  console_ = options_.log
                 ? std::make_shared<engine::ConsoleLogSink>(stdout, engine::LogLevel::Info)
                 : std::make_shared<engine::ConsoleLogSink>(stderr, engine::LogLevel::Error);
  engine::Log::addSink(console_);

  out_ << fmt::format("Stage Strike demo: levels {} to {}, seed {}{}\n", options_.firstLevel,
                      options_.lastLevel, options_.seed,
                      options_.realtime ? ", at the speed of the clock" : "");
  if (KeepsData() && options_.tellWhere) out_ << "data folder: " << dataDir_.string() << "\n";

  runner_ = std::make_unique<HeadlessRunner>(
      std::move(settings),
      options_.realtime ? GameRunner::ServiceClock::Real : GameRunner::ServiceClock::Simulated);
  Driver().setPaced(options_.realtime);
  // Set before the engine starts, so that no frame passes without the hook. The pacing and the
  // setup screens below are in place before start() for the same reason.
  Driver().setFrameHook([this] { AfterFrame(); });
  if (const std::string note = runner_->InexactNote(); !note.empty()) out_ << note << "\n";
  Expect(runner_->android() != nullptr, "the game did not start as an Android app");
  runner_->android()->callerIdSdk().setSetupScreens(
      [this](const javaside::CallerIdSdkSimulation::SetupRequest&,
             std::function<void(std::int32_t)> answer) {
        // Only stores the answer under the lock; AfterFrame() gives it after a frame, so the game
        // is never answered from whatever thread made this call.
        std::lock_guard lock(setupMutex_);
        setupAnswer_ = std::move(answer);
      });
  Host().start();
  Expect(Host().scenes().activeScene().name == "menu", "the game did not open on the menu");
  // A person looks at the menu for a second while the SDKs start.
  Seconds(1.0);
  Say(fmt::format("menu: the ads SDK is {}; the EU check says the device is {}in the EU",
                  GoogleMobAds::admobInitialized ? "initialised" : "not initialised",
                  GoogleMobAds::isEU ? "" : "not "));
}

bool GameDemo::NeedsMet(Levels level) {
  if (PlanFor(level).in == InLevel::AmmunitionWithoutAd) return RewardsWithoutAds();
  return true;
}

// The player must be in the menu, because the caller-ID offer is tapped there. Does nothing when
// the level needs nothing or the service is already on.
void GameDemo::MeetNeedsInMenu(Levels level, LevelResult& result) {
  if (PlanFor(level).in == InLevel::AmmunitionWithoutAd && !RewardsWithoutAds()) {
    Say(std::string(LevelName(level)) +
        " takes its rewards from the caller-ID service: the "
        "player turns it on first");
    TurnCallerIdOn(result);
  }
}

void GameDemo::EnterFirstLevel(Levels level) {
  // There is no level to hold these roads yet. They are handed over through roadsBeforeALevel_,
  // which DemoFight takes when the level starts.
  LevelResult before;
  road_ = "to the first level";
  MeetNeedsInMenu(level, before);
  roadsBeforeALevel_.insert(roadsBeforeALevel_.end(), before.roads.begin(), before.roads.end());
  road_ = "first Play";
  // Read before the tap, so that nothing Play stores can change the answer. The checks below then
  // hold the scene that opened against it.
  const bool fresh = StoredKeys::FirstTimePlaying.Read() == 0;
  Tap(kPlay);
  const bool arrived = RunUntil(
      [&] {
        const std::string& scene = Host().scenes().activeScene().name;
        return scene == "Level1" || scene == "Lvl_Select";
      },
      kSceneWait);
  Expect(arrived, "Play opened neither \"Level1\" nor \"Lvl_Select\"");
  const std::string scene = Host().scenes().activeScene().name;
  if (scene == "Level1") {
    Expect(fresh, "Play went straight to Level1 for a player who has played before");
    Say("Play on a fresh install: straight to Level1");
    // Noted by hand in both lists, since Road() needs a level result and none exists here.
    roadsTaken_.push_back("first Play");
    roadsBeforeALevel_.push_back("first Play");
    // The level is already running, and the fight waits for its scene itself.
    if (level == Levels::Level1) return;
    // Another level was asked for: out through the pause panel.
    Frame();
    Back();
    Tap(kPauseToLevelSelect);
  } else {
    Expect(!fresh, "Play on a fresh install opened the level select");
    Say("Play for a returning player: the level select");
  }
  UntilScene("Lvl_Select");
  StartFromLevelSelect(level);
}

// Needs the level select open. With n levels to a page, level n is on page 1 and level n + 1 on
// page 2.
void GameDemo::StartFromLevelSelect(Levels level) {
  const int number = NumberOf(level);
  const int page = (number - 1) / LevelSelectContent::kLevelsPerPage + 1;
  // An arrow is tapped only when the wanted page is not the one shown, as the level select may
  // open on either.
  if (page == 2 && !Active("LevelSelect/Page2")) Tap("LevelSelect/Arrow1");
  if (page == 1 && !Active("LevelSelect/Page1")) Tap("LevelSelect/Arrow2");
  // The number is padded to two digits, so level 7 on page 1 is "LevelSelect/Page1/Level07/Start".
  Tap(fmt::format("LevelSelect/Page{}/Level{:02}/Start", page, number));
}

GameDemo::LevelResult GameDemo::PlayLevel(Levels level) {
  const InLevel road = PlanFor(level).in;
  DemoFight::Road asks;
  asks.name = RoadName(road);
  asks.sprayFirst = road == InLevel::AmmunitionAd || road == InLevel::AmmunitionWithoutAd;
  asks.holdFire = road == InLevel::DeathAndRevive;
  asks.rent = road == InLevel::Rental;
  asks.pause = road == InLevel::Pause;
  // The attempts the player started over: their roads and revives count.
  LevelResult earlier;
  for (;;) {
    // A DemoFight is good for one attempt, so each restart gets a new one with the same road to
    // take again.
    DemoFight fight(*this, level, asks);
    LevelResult result = fight.Play();
    if (!fight.restarted()) {
      // Earlier roads go in front to keep the order in which they were taken. Time, shots and ads
      // are those of the final attempt alone.
      result.roads.insert(result.roads.begin(), earlier.roads.begin(), earlier.roads.end());
      result.revives += earlier.revives;
      return result;
    }
    earlier.roads.insert(earlier.roads.end(), result.roads.begin(), result.roads.end());
    earlier.revives += result.revives;
  }
}

void GameDemo::AnswerRateUs(LevelResult& result) {
  // The panel shows with the last kill; the level-complete panel follows.
  Seconds(0.5);
  if (!Active(kRateUs)) return;
  // The count runs over the whole demo and not per level: the first panel is put off, the second
  // gets five stars, and a later one is closed.
  switch (rateUsAnswers_++) {
    case 0:
      Tap(kRateLater);
      Road(result, "rate-us later", "rate-us panel: \"Later\"; it asks again after a level");
      break;
    case 1: {
      // Counted before the tap, so a store page opened earlier is not taken for this one.
      const std::size_t opened = Host().application().openedUrls().size();
      Tap(kRateFive);
      const bool store =
          RunUntil([&] { return Host().application().openedUrls().size() > opened; }, 10.0);
      Expect(store, "five stars on the rate-us panel opened no store page");
      Road(result, "rate-us five stars",
           "rate-us panel: five stars; the store page opened: " +
               Host().application().openedUrls().back());
      break;
    }
    default:
      Tap(kRateClose);
      Expect(StoredKeys::RateUs.Read() == 1, "\"Close\" on the rate-us panel was not kept");
      Road(result, "rate-us closed",
           "rate-us panel: back on the thank-you page, \"Close\"; it never asks again");
      break;
  }
  Expect(!Active(kRateUs), "the rate-us panel stayed open");
}

// Leads from a won level into the next in three parts: the planned road, a detour to the menu if
// the next level needs something from there, and the start of that level. The variable at follows
// the screen the player is on, so each part can begin wherever the one before it ended.
void GameDemo::GoOn(Levels finished, Levels next, LevelResult& result) {
  const After after = PlanFor(finished).after;
  road_ = std::string(RoadName(after));
  Expect(RunUntil([&] { return Active(kLevelComplete); }, 5.0),
         "the level-complete panel is not shown");
  enum class Screen { LevelComplete, LevelSelect, Menu };
  Screen at = Screen::LevelComplete;
  switch (after) {
    case After::NextLevel:
      break;
    case After::LevelSelectShop:
      Tap(kCompleteToLevelSelect);
      UntilScene("Lvl_Select");
      ShopInLevelSelect(result);
      at = Screen::LevelSelect;
      break;
    case After::MenuCallerIdOn:
      Tap(kCompleteToLevelSelect);
      UntilScene("Lvl_Select");
      LevelSelectBackChain(result);
      MenuTour(result);
      TurnCallerIdOn(result);
      at = Screen::Menu;
      break;
    case After::MenuCallerIdOff:
      Tap(kCompleteToLevelSelect);
      UntilScene("Lvl_Select");
      Tap(kLevelSelectBack);
      UntilScene("menu");
      TurnCallerIdOff(result);
      at = Screen::Menu;
      break;
  }

  // The next level's road may need the menu first.
  road_ = "to " + std::string(LevelName(next));
  // In the full game Level6 leaves the service on, so Level7 needs no detour. The check covers
  // plans and saves where that does not hold.
  if (!NeedsMet(next)) {
    if (at == Screen::LevelComplete) {
      Tap(kCompleteToLevelSelect);
      UntilScene("Lvl_Select");
      at = Screen::LevelSelect;
    }
    if (at == Screen::LevelSelect) {
      Tap(kLevelSelectBack);
      UntilScene("menu");
      at = Screen::Menu;
    }
    MeetNeedsInMenu(next, result);
    road_ = "to " + std::string(LevelName(next));
  }
  switch (at) {
    case Screen::LevelComplete:
      Expect(Active(kNextLevel), "the level-complete panel offers no next level");
      Tap(kNextLevel);
      return;
    case Screen::Menu:
      Tap(kPlay);
      // The player has finished a level by now, so Play is expected to open the level select and
      // not Level1.
      UntilScene("Lvl_Select");
      [[fallthrough]];
    case Screen::LevelSelect:
      StartFromLevelSelect(next);
      return;
  }
}

// Buys just what the save does not have yet, so on a kept save both purchases can be skipped and
// the panel is merely opened and closed.
void GameDemo::ShopInLevelSelect(LevelResult& result) {
  Tap(kWeaponsButton);
  Expect(Active(kWeaponsPanel), "the weapons button did not open the weapons panel");
  // The "new" banner goes for good: the next visit shows none.
  Expect(StoredKeys::NewBanner.Read() == 1, "opening the panel did not retire the \"new\" banner");
  if (StoredKeys::ExtraHealthEnabled.Read() == 0) {
    const int adsBefore = AdsShown();
    Tap(kExtraHealth);
    Expect(RunUntil([] { return StoredKeys::ExtraHealthEnabled.Read() == 1; }, kRewardWait),
           "the extra-health power-up did not come");
    Road(result, "power-up by ad", "level select: extra health for today, " + PaidHow(adsBefore));
  }
  if (StoredKeys::SecondPistolUnlocked.Read() == 0) {
    const int adsBefore = AdsShown();
    Tap(kSecondPistol);
    Expect(RunUntil([] { return StoredKeys::SecondPistolUnlocked.Read() == 1; }, kRewardWait),
           "the second pistol was not unlocked");
    Road(result, "weapon unlock by ad",
         fmt::format("level select: the second pistol unlocked {} (pistol {} equipped)",
                     PaidHow(adsBefore), StoredKeys::CurrentEquippedPistol.Read() + 1));
  }
  Tap(kWeaponsClose);
  Expect(!Active(kWeaponsPanel), "the weapons panel stayed open");
}

// Opens the grenade offer on top of the weapons panel and then presses back three times, checking
// after each press that one layer went. Ends in the menu, where MenuTour() picks up.
void GameDemo::LevelSelectBackChain(LevelResult& result) {
  // True when no earlier road opened the panel, for instance in a stretch that starts at Level6 on
  // a new save.
  if (Active(kNewBanner)) {
    // A player who never opened the weapons panel: a first look retires
    // the banner, and the next visit to the level select shows none.
    Tap(kWeaponsButton);
    Expect(StoredKeys::NewBanner.Read() == 1,
           "opening the panel did not retire the \"new\" banner");
    Tap(kWeaponsClose);
    Tap(kLevelSelectBack);
    UntilScene("menu");
    Tap(kPlay);
    UntilScene("Lvl_Select");
    Say("level select: a first look at the weapons panel retired the \"new\" banner");
  }
  Expect(!Active(kNewBanner), "the \"new\" banner shows again after the panel was opened");
  Tap(kWeaponsButton);
  Tap(kGrenadeButton);
  Expect(Active(kGrenadePopUp), "the grenade button opened no offer");
  Back();
  Expect(!Active(kGrenadePopUp) && Active(kWeaponsPanel),
         "the back key did not close the grenade offer alone");
  Back();
  Expect(!Active(kWeaponsPanel), "the back key did not close the weapons panel");
  Back();
  UntilScene("menu");
  Road(result, "level select back key",
       "level select: the back key closed the grenade offer, the panel, then went to the menu");
}

// Starts and ends in the main menu. The settings are closed by the back key first, because the
// next back key must find nothing open for the quit panel to come up.
void GameDemo::MenuTour(LevelResult& result) {
  Tap(kHowToPlay);
  UntilScene(std::string(kTutorialScene));
  Seconds(1.0);
  Back();
  UntilScene("menu");
  Expect(Active(kMainMenu), "the main menu is not shown after the tutorial");
  Road(result, "tutorial", "menu: the tutorial, and the back key back to the menu");

  Tap(kSettings);
  Expect(Active(kSettingsPanel), "the settings button did not open the settings");
  Back();
  Expect(!Active(kSettingsPanel), "the back key did not close the settings");
  Back();
  Expect(Active(kQuitPanel), "the back key in the menu did not open the quit panel");
  Tap(kQuitNo);
  Expect(!Active(kQuitPanel), "\"No\" did not close the quit panel");
  Road(result, "menu back key",
       "menu: the back key closed the settings, then opened the quit panel; \"No\" stays");
}

// Starts and ends in the menu with the service on. It and TurnCallerIdOff() call each other only
// when the service is in the wrong state, and the one called then finds the state it wants, so the
// calls go one deep and end.
void GameDemo::TurnCallerIdOn(LevelResult& result) {
  if (SyncMeController::IsSyncMeSetupDone()) {
    // A returning player with the service on: off first, to take the road.
    Say("menu: the caller-ID service is already on; the player turns it off first");
    TurnCallerIdOff(result);
  }
  Expect(Active(kCallerIdOffer), "the menu shows no caller-ID offer");
  // Must be set before the tap, since AfterFrame() reads it when the setup screens open. It goes
  // back to false before the check, so setup screens opened at another time are left unfinished.
  finishSetup_ = true;
  Tap(kCallerIdOffer);
  const bool done = RunUntil([] { return SyncMeController::IsSyncMeSetupDone(); }, kRewardWait);
  finishSetup_ = false;
  Expect(done, "the caller-ID setup did not finish");
  Expect(RewardsWithoutAds(), "the caller-ID setup finished but rewards still need ads");
  // The SDK keeps its state on its own thread: the answer reaches the menu
  // in the frame after the state says the setup is done.
  Expect(RunUntil([&] { return !Active(kCallerIdOffer); }, 2.0),
         "the caller-ID offer stayed after the setup");
  Road(result, "caller-ID on", "menu: the caller-ID setup finished; rewards come without ads");
}

void GameDemo::TurnCallerIdOff(LevelResult& result) {
  if (!SyncMeController::IsSyncMeSetupDone()) {
    Say("menu: the caller-ID service is off; the player turns it on first");
    TurnCallerIdOn(result);
  }
  Tap(kSettings);
  Expect(Active(kCallerIdOn), "the settings show no caller-ID switch that is on");
  Tap(kCallerIdOn);
  // The state is polled for a while instead of read once, as it need not change in the frame of
  // the tap.
  const bool off = RunUntil([] { return !SyncMeController::IsSyncMeSetupDone(); }, kRewardWait);
  Expect(off, "the caller-ID service stayed on");
  // The second tap on the same button closes the settings, which leaves the menu free for Play.
  Tap(kSettings);
  Road(result, "caller-ID off", "menu settings: the player turned caller-ID off; ads again");
}

// A level's own list may hold a road twice, for example after a restart, while roadsTaken_ keeps
// each name once in the order first taken. The name is copied into the first list because the
// second one moves it away.
void GameDemo::Road(LevelResult& result, std::string name, const std::string& said) {
  Say(said);
  result.roads.push_back(name);
  if (std::find(roadsTaken_.begin(), roadsTaken_.end(), name) == roadsTaken_.end()) {
    roadsTaken_.push_back(std::move(name));
  }
}

// Clears the live line first, so the text does not end up behind it, and flushes so that the step
// is seen before the next one runs.
void GameDemo::Say(const std::string& line) {
  ClearProgress();
  out_ << "  " << line << "\n";
  out_.flush();
}

// ---- reporting ----

void GameDemo::Progress(bool force) {
  // With the log on, the game's messages go to stdout as they come, and a progress line would be
  // mixed in with them.
  if (!fighting_ || options_.log) return;
  progress_.Update(*fighting_, fightingName_, force);
}

void GameDemo::ClearProgress() {
  progress_.Clear();
}

// Prints a row for each level played, won or not, and nothing at all when the demo failed before
// the first one ended.
void GameDemo::PrintTable() {
  if (results_.empty()) return;
  out_ << "\n"
       << fmt::format("{:<8} {:>6} {:>8} {:>5} {:>7} {:>6} {:>4} {:>7}  {}\n", "level", "result",
                      "time", "stars", "kills", "shots", "ads", "revives", "roads");
  int ads = 0;
  for (const LevelResult& r : results_) {
    std::string roads;
    for (const std::string& road : r.roads) {
      if (!roads.empty()) roads.append(", ");
      roads.append(road);
    }
    out_ << fmt::format("{:<8} {:>6} {:>7.2f}s {:>5} {:>3}/{:<3} {:>6} {:>4} {:>7}  {}\n",
                        LevelName(r.level), r.won ? "won" : "lost", r.clearSeconds,
                        std::string(static_cast<std::size_t>(r.stars), '*'), r.kills, r.enemies,
                        r.shots, r.adsWatched, r.revives, roads);
    ads += r.adsWatched;
  }
  // The SDK counts the ads of the whole run: with 5 in total and 3 in the levels, 2 fell in the
  // level select and the menu. Without a runner the total is the levels' own sum and the rest is
  // 0.
  const int total = runner_ ? runner_->adsSdk().counters().adsShown : ads;
  out_ << fmt::format("\n{} ad(s) watched in the levels, {} in the level select and the menu.\n",
                      ads, total - ads);
  out_ << roadsTaken_.size() << " road(s) taken:";
  for (const std::string& road : roadsTaken_) out_ << " [" << road << "]";
  out_ << "\n";
}

void GameDemo::PrintWhere() {
  // Empty when the boot failed before it had a folder, so there is nothing to point to.
  if (dataDir_.empty()) return;
  out_ << "save database:       " << (dataDir_ / "player.db").string() << "\n";
  out_ << "analytics event log: " << (dataDir_ / "events.jsonl").string() << "\n";
  out_ << "game log:            " << (dataDir_ / "game.log").string() << "\n";
}

// The factor is game time over wall time: 600 s of play in 3 s gives 200x. A wall time of zero
// prints 0 instead of dividing by it.
void GameDemo::PrintSpeed(std::chrono::steady_clock::time_point wallStart, double cpuStart) {
  if (!runner_) return;
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double game = Driver().secondsRun();
  simulatedSeconds_ = game;
  out_ << fmt::format(
      "speed: {:.1f} s of game time (levels {:.1f} s, menus and loads {:.1f} s) in {:.2f} s of "
      "wall time and {:.2f} s of CPU time: {:.0f}x real time\n",
      game, levelSeconds_, game - levelSeconds_, wall, cpu, wall > 0.0 ? game / wall : 0.0);
}

// Adds the user and the system time of the whole process, all threads included. A difference of
// two calls is what PrintSpeed() shows, so time spent before Start() drops out.
double GameDemo::ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace game
