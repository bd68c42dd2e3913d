// The game's main job, `stagestrike demo`: boots the game as on a phone, on
// a fresh save in a new temporary folder (or a kept one), presses Play and
// lets the headless bot play the chosen levels in order. The bot plays
// through the player's own controls and taps the interface's buttons as a
// person does; nothing takes a shortcut through the game's state.
//
// On its way the demo takes every road a player can take at least once: the
// first Play of a fresh install, the ammunition pop-up and its ad, a death
// and a revive by ad, a weapon rental, the level select's power-up and
// weapon unlock by ad, the rate-us panel, the back key in the level select,
// the menu and the tutorial, the pause, and the caller-ID setup switching
// the ads off and the player switching it off again. The plan (`Plan()` in
// the source) says which level takes which road; each road sets up what it
// needs itself, so any stretch of levels plays.
//
// It prints one live progress line while it runs, what each road did, a
// table per level and how fast the game time went by. A new temporary
// folder goes when the demo ends, unless it is kept (`keep`) or the demo
// failed; the report names the save database, the analytics event log and
// the game's log only when they are kept. A failure names the level, the
// road and the step. Frames, taps and fights go through the game's
// GameDriver. Main thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Levels.h"
#include "platform/engine/Ref.h"
#include "tools/DemoProgressLine.h"
#include "tools/HeadlessBot.h"

namespace engine {
class ConsoleLogSink;
class SaveSync;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class GameDriver;
class GameManager;
class HeadlessRunner;

struct DemoOptions {
  int firstLevel = 1;                // 1 … kLevelCount
  int lastLevel = int{kLevelCount};  // firstLevel … kLevelCount
  std::uint32_t seed = 1;
  bool realtime = false;             // frames at the speed of the clock
  bool log = false;                  // the game's own log lines on the console
  bool liveLine = false;             // rewrite one progress line in place (a terminal)
  std::filesystem::path dataDir;     // empty: a new temporary folder
  bool keep = false;                 // keep the new temporary folder after the run
  bool tellWhere = true;             // name a kept folder and its files (unless it failed)
  std::filesystem::path settings;    // the settings the run starts from
  std::filesystem::path levelsDir;   // set: the level files' folder, over the settings
  double levelSecondsLimit = 300.0;  // level time before a level counts as lost
  // The sync the save's writes wait for where its folder lasts only once
  // synced (a browser's page); null elsewhere.
  std::shared_ptr<engine::SaveSync> saveSync;
};

class GameDemo {
 public:
  // How one level went.
  struct LevelResult {
    Levels level = Levels::Level1;
    bool won = false;
    float clearSeconds = 0.0f;  // level time at the last kill
    int stars = 0;              // what that time earns
    int kills = 0;
    int enemies = 0;
    long long shots = 0;
    int adsWatched = 0;
    int revives = 0;
    std::vector<std::string> roads;  // the roads taken in and after the level
  };

  GameDemo(DemoOptions options, std::ostream& out);
  ~GameDemo();
  GameDemo(const GameDemo&) = delete;
  GameDemo& operator=(const GameDemo&) = delete;

  // Plays the demo; 0 when every level was won and every road went as it
  // should, 1 otherwise (with the reason printed).
  int Run();
  // `Run` in steps, for a caller that must give way between them (a page,
  // a level per animation frame): `Start` boots the game, each `PlayNext` plays
  // one level and returns whether another follows (false after a failure
  // too), `Finish` prints the table and returns what `Run` would.
  void Start();
  bool PlayNext();
  int Finish();

  const std::vector<LevelResult>& results() const { return results_; }
  // The roads taken, in order, each once.
  const std::vector<std::string>& roadsTaken() const { return roadsTaken_; }
  // Game time the run simulated: levels, menus and loads.
  double simulatedSeconds() const { return simulatedSeconds_; }
  // The folder of the save and the logs (removed after the run unless kept).
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // "A-B" or "N" as the first and last level, 1 <= A <= B <= kLevelCount;
  // nullopt otherwise.
  static std::optional<std::pair<int, int>> ParseLevels(std::string_view text);

 private:
  // One attempt at a level's fight, played through the demo's own hands.
  friend class DemoFight;

  // How long the bot looks at a pop-up before it taps it.
  static constexpr double kLookSeconds = 0.6;
  static constexpr std::string_view kLevelComplete = "Interface/GameplayCanvas/LevelComplete";

  enum class InLevel;
  enum class After;
  struct Step;
  static const std::array<Step, kLevelCount>& Plan();
  static const Step& PlanFor(Levels level);
  static std::string_view RoadName(InLevel road);
  static std::string_view RoadName(After road);

  // ---- frames ----
  engine::Engine& Host();
  GameDriver& Driver();
  // After every frame the driver runs: the setup screens, the level's
  // clock, the progress line.
  void AfterFrame();
  void Frame();
  void Seconds(double seconds);
  // Frames until `done`, at most `seconds` of game time; false on time-out.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  void UntilScene(const std::string& name);

  // ---- the interface, as a person uses it ----
  bool Active(std::string_view path);
  // The object at `path`, which must be there; and whether one is shown.
  engine::Ref<engine::GameObject> Object(std::string_view path);
  static bool Shown(const engine::Ref<engine::GameObject>& object);
  // Whether a rewarded ad fills the screen.
  bool AdOnScreen();
  // Ads shown since boot, and how a reward tapped for when `adsBefore` had
  // been shown was paid: "for an ad", without one, or with none to show.
  int AdsShown();
  std::string PaidHow(int adsBefore);
  // Taps the button or toggle at `path`, then runs a frame; fails the demo
  // when it is missing or does not take the tap.
  void Tap(std::string_view path);
  // The back key for one frame.
  void Back();
  // Fails the demo with `what` unless `holds`.
  static void Expect(bool holds, const std::string& what);
  // Whether the caller-ID service pays the rewards instead of ads.
  static bool RewardsWithoutAds();

  // ---- the run ----
  // Runs `step`, noting a failure of the demo and its reason.
  void Attempt(const std::function<void()>& step);
  // Plays level `number` and goes on from its end as the plan says.
  void PlayNumbered(int number);
  void Boot();
  // Presses Play and goes on to `level`, through the level select if Play
  // opens it.
  void EnterFirstLevel(Levels level);
  // Taps the level's entry on the level select (turning the page first).
  void StartFromLevelSelect(Levels level);
  // Whether what the level's road needs is there already; and, in the menu,
  // what it needs done.
  bool NeedsMet(Levels level);
  void MeetNeedsInMenu(Levels level, LevelResult& result);
  // Fights the level (starting it over as often as the player does).
  LevelResult PlayLevel(Levels level);
  // The rate-us panel, when the level's end shows it.
  void AnswerRateUs(LevelResult& result);
  // From the level-complete panel on to `next`, by the way the plan says.
  void GoOn(Levels finished, Levels next, LevelResult& result);
  void ShopInLevelSelect(LevelResult& result);
  void LevelSelectBackChain(LevelResult& result);
  void MenuTour(LevelResult& result);
  void TurnCallerIdOn(LevelResult& result);
  void TurnCallerIdOff(LevelResult& result);
  void Road(LevelResult& result, std::string name, const std::string& said);
  void Say(const std::string& line);

  // ---- reporting ----
  void Progress(bool force = false);
  void ClearProgress();
  void PrintTable();
  // Where the save and the logs are.
  void PrintWhere();
  // The game time simulated, the wall time and the CPU time since the start.
  void PrintSpeed(std::chrono::steady_clock::time_point wallStart, double cpuStart);
  static double ProcessCpuSeconds();
  bool KeepsData() const;

  DemoOptions options_;
  std::ostream& out_;
  DemoProgressLine progress_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  bool failed_ = false;
  std::string failure_;  // why it failed
  int next_ = 1;         // the next level's number
  // When the demo began, moved on by the waits between steps; the CPU time then.
  std::chrono::steady_clock::time_point wallStart_;
  std::chrono::steady_clock::time_point lastStepEnd_;
  double cpuStart_ = 0.0;
  // Where the run is, for a failure's report.
  std::string where_, road_, step_;
  double levelSeconds_ = 0.0;  // game time spent in the levels' fights
  double simulatedSeconds_ = 0.0;
  std::shared_ptr<engine::ConsoleLogSink> console_;
  std::unique_ptr<HeadlessRunner> runner_;
  HeadlessBot bot_;

  // The caller-ID setup screens: open until the player answers them, from
  // the main thread, on the next frame.
  std::mutex setupMutex_;
  std::function<void(std::int32_t)> setupAnswer_;
  bool finishSetup_ = false;  // the player finishes the screens (else leaves them)

  std::vector<LevelResult> results_;
  std::vector<std::string> roadsTaken_;
  std::vector<std::string> roadsBeforeALevel_;  // taken before the first level
  int rateUsAnswers_ = 0;
  // The live line's level.
  engine::Ref<GameManager> fighting_;
  std::string fightingName_;
};

}  // namespace game
