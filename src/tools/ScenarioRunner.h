// Runs a scenario script against the real host: the set-up commands gather
// the settings, the stored data and the date for the run; `boot` makes a
// HeadlessRunner with them and starts the game; then the input, shortcut and
// check commands drive and read it, one line at a time, until the first
// check that does not hold. Game time advances in the configured fixed
// frames; after each frame the runner waits (at most 10 s of real time) for
// the answers the simulated SDKs and web services are working on, so the
// same script gives the same frames every time.
//
// Owns the run's temporary folder (the save file and the event log of a
// fresh install, the settings written for the run), removed when the runner
// goes, a capture of the host log while a run lasts, and the invariant
// checker once `invariants on` made it. One run per runner: either `Run` a
// whole script, or feed it one command at a time with `Execute` (the monkey
// does, reading the game between commands). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/InvariantChecker.h"
#include "tools/ScenarioScript.h"
#include "tools/ScenarioSettings.h"

namespace engine {
class CaptureLogSink;
class Engine;
class GameObject;
}  // namespace engine
namespace kit {
class CharacterDriver;
}

namespace game {

class GameRunner;
class HeadlessRunner;

class ScenarioRunner {
 public:
  // What a run came to.
  struct Outcome {
    bool passed = false;
    int line = 0;           // the failed or malformed line; 0 when the run passed
    std::string command;    // that line's command as written
    std::string found;      // what was found instead of what the line expects
    int checksPassed = 0;   // checks that held before the end or the failure
    std::string invariant;  // the invariant that failed the run, if one did
    // The script itself was refused: a malformed line, or a set-up line (a
    // setting) the settings' rules do not allow. Nothing of the game ran.
    bool badInput = false;
  };

  // The most frames one command may run while the invariants are checked:
  // ten minutes of game time at the usual frame step. A command running
  // longer breaks run-completes.
  static constexpr long long kMaxCommandFrames = 36000;

  // `settingsFile` holds the settings the script's `setting` lines start
  // from; a missing file means every default.
  // The run's temporary folder is made in `workParent` (the system's
  // temporary folder when empty).
  explicit ScenarioRunner(std::filesystem::path settingsFile,
                          const std::filesystem::path& workParent = {});
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // Runs `script` (refusing it whole when a line is malformed) and writes
  // the result to `out`: a summary, or "NAME:LINE: COMMAND" and what was
  // found instead.
  Outcome Run(const ScenarioScript& script, std::ostream& out, std::string_view name = "scenario");

  // Every `boot` reads the level files from `folder` (set by the
  // executable's --levels-dir), whatever the settings say.
  void setLevelsDir(std::filesystem::path folder) { levelsDir_ = std::move(folder); }

  // Takes the picture a `screenshot NAME` line asks for, from the running
  // game; returns "" when it was saved, else what went wrong. Without one
  // (the headless runner) the line is accepted and nothing is drawn.
  using ScreenshotTaker = std::function<std::string(const std::string& name, GameRunner& game)>;
  void setScreenshotTaker(ScreenshotTaker taker) { screenshotTaker_ = std::move(taker); }

  // ---- one command at a time ----

  // Carries out one command of a well-formed script, in the order a script
  // gives them; "" when it did what it says, else what was found instead
  // (an invariant broken during it included, see `brokenInvariant`).
  std::string Execute(const ScenarioScript::Command& command);
  // The invariant the last `Execute` broke; "" when it broke none.
  const std::string& brokenInvariant() const { return broken_; }
  // The running game; null before `boot`.
  HeadlessRunner* game() { return runner_.get(); }
  // The invariant checker; null before `invariants on`.
  InvariantChecker* invariants() { return checker_.get(); }
  // A rule of a test's own, checked with the built-in invariants from
  // `invariants on` on.
  void addInvariant(std::string name, InvariantChecker::ExtraCheck check);
  // Called after every frame (and after the invariants were checked).
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

 private:
  using Command = ScenarioScript::Command;
  // A handler returns "" when the line did what it says, else what it found.
  using Handler = std::string (ScenarioRunner::*)(const Command&);
  struct HandlerEntry {
    std::string_view name;
    Handler handler;
  };
  struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> parameters;
  };

  static const std::vector<HandlerEntry>& Handlers();

  // ---- set-up ----
  std::string Fresh(const Command& command);
  std::string SetStore(const Command& command);
  std::string Day(const Command& command);
  std::string Platform(const Command& command);
  std::string Setting(const Command& command);
  std::string Ads(const Command& command);
  std::string CallerId(const Command& command);
  std::string Boot(const Command& command);
  // ---- time ----
  std::string Frames(const Command& command);
  std::string Seconds(const Command& command);
  std::string UntilScene(const Command& command);
  // ---- input ----
  std::string Tap(const Command& command);
  std::string TapAt(const Command& command);
  std::string Toggle(const Command& command);
  std::string Back(const Command& command);
  std::string WeaponKey(const Command& command);
  std::string Move(const Command& command);
  std::string AimFire(const Command& command);
  std::string Touch(const Command& command);
  // ---- shortcuts ----
  std::string KillEnemies(const Command& command);
  std::string DamagePlayer(const Command& command);
  std::string EmptyGun(const Command& command);
  // ---- checks ----
  std::string ExpectScene(const Command& command);
  std::string ExpectActive(const Command& command);
  std::string ExpectText(const Command& command);
  std::string ExpectStore(const Command& command);
  std::string ExpectLog(const Command& command);
  std::string ExpectNoLog(const Command& command);
  std::string ExpectEvent(const Command& command);
  std::string ExpectOpened(const Command& command);
  std::string Invariants(const Command& command);
  // ---- pictures ----
  std::string Screenshot(const Command& command);

  // Records a settings value and checks the settings still load.
  std::string Set(int line, std::string key, ScenarioScript::Word value);

  engine::Engine& Host();
  // One frame, then the wait for the SDKs' and web services' answers.
  void Step();
  // After every frame the driver runs: the command's frame count, the
  // invariants, the observer.
  void AfterFrame();
  void Settle();
  void StepFor(double seconds);
  int FramesFor(double seconds);

  // The object at `path` in the loaded scenes or the kept-across-loads
  // scene, active or not; null with `why` set when there is none.
  engine::GameObject* Resolve(const std::string& path, std::string& why);
  // With the invariants on: "" when a player can tap `object` now (and the
  // tap is noted), else why not. Always "" with them off.
  std::string Reachable(engine::GameObject& object, const std::string& path);
  // The player's driver, or null.
  kit::CharacterDriver* Player();

  // The analytics events sent since boot, read from the event log.
  std::vector<Event> ReadEvents() const;

  ScenarioSettings settings_;
  std::filesystem::path levelsDir_;  // set: over the settings' level folder
  std::filesystem::path folder_;     // the run's temporary folder
  std::vector<std::pair<std::string, std::int32_t>> storeWrites_;
  std::optional<int> day_;

  std::shared_ptr<engine::CaptureLogSink> capture_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::filesystem::path eventLog_;
  std::uintmax_t eventLogStart_ = 0;
  std::size_t logCursor_ = 0;    // log entries before it were matched or passed over
  std::size_t eventCursor_ = 0;  // the same for the events
  bool ran_ = false;
  bool capturing_ = false;
  ScreenshotTaker screenshotTaker_;

  std::unique_ptr<InvariantChecker> checker_;
  bool checking_ = false;
  std::vector<std::pair<std::string, InvariantChecker::ExtraCheck>> extraInvariants_;
  std::string broken_;
  long long commandFrames_ = 0;  // frames the current command ran
  std::function<void()> frameObserver_;
};

}  // namespace game
