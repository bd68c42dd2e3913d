// `stagestrike monkey`: a random player that knows the game's rules. It
// boots a fresh install headless and, step by step, picks at random among
// what a player can do where it stands: tap a control it can reach (now and
// then twice in one frame), press the back key, wait, and in a level press a
// weapon key or tap a HUD weapon bar, move, aim and fire, touch a pickup, or
// (rarely) take a test shortcut; while a scene load waits behind the loading
// panel it mostly taps. Every step is a scenario line run by the
// scenario runner with `invariants on`, so the invariants are checked after
// every frame. On a failure it writes the steps as a scenario script that
// reproduces it, shrinks that script by delta debugging, and reports.
//
// The choices come from a generator of its own seeded by `seed` and from
// the game's state, never from the clock: the same seed takes the same
// steps and reaches the same state. Lives for one run; main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/InvariantChecker.h"

namespace game {

class ScenarioRunner;

struct MonkeyOptions {
  std::uint64_t seed = 1;
  int steps = 1000;                    // steps to take at most
  double minutes = 0;                  // game time to play at most, in minutes; 0: no bound
  std::filesystem::path settingsFile;  // the settings the run starts from
  std::filesystem::path levelsDir;     // set: the level files' folder, over the settings
  std::filesystem::path outDir;        // where failing scripts go
  int shrinkTries = 150;               // replays the shrinking may take
  bool liveLine = false;               // progress on one rewritten line
};

class Monkey {
 public:
  struct Result {
    std::vector<std::string> setUp;  // the script's lines up to `invariants on`
    std::vector<std::string> steps;  // the steps taken, the failing one last
    bool failed = false;
    std::string invariant;  // the invariant broken
    std::string found;      // what was found
    std::vector<std::string> lastLog;
    long long frames = 0;
    int scenesEntered = 0;
    int panelsOpened = 0;
    std::map<std::string, int> scenes;  // times each scene was entered
    std::map<std::string, int> panels;  // times each panel was opened
    std::string finalState;             // the scene, panels and stored data at the end
  };

  explicit Monkey(MonkeyOptions options);

  // A rule of a test's own, checked in the run and in every replay.
  void addInvariant(std::string name, InvariantChecker::ExtraCheck check);

  // Takes the steps; progress goes to `progress` when given.
  Result Play(std::ostream* progress = nullptr);
  // Runs `lines` as a scenario script; the invariant it broke, "" when it
  // broke none.
  std::string Replay(const std::vector<std::string>& lines) const;
  // A script's text: a comment saying how to run it, then `lines`.
  std::string ScriptText(const std::vector<std::string>& lines, const std::string& about) const;

  // The whole command: plays, prints the summary, and on a failure writes
  // and shrinks the script. Returns the exit status: 0 no failure, 1 a
  // failure.
  int Run(std::ostream& out);

  const MonkeyOptions& options() const { return options_; }
  // The folder for failing scripts when none is given.
  static std::filesystem::path DefaultOutDir();

 private:
  class Generator;
  struct Turn;
  std::vector<std::string> SetUpLines() const;
  // Picks the next step from the game as it stands. `again` holds a tap to
  // repeat before any frame runs (a double tap), or "".
  std::string NextStep(ScenarioRunner& runner, Generator& random, std::string& again) const;
  void Prepare(ScenarioRunner& runner) const;
  // The command line that replays the script `file`.
  std::string ReplayCommand(const std::string& file) const;

  MonkeyOptions options_;
  std::vector<std::pair<std::string, InvariantChecker::ExtraCheck>> extras_;
};

}  // namespace game
