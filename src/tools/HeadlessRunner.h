// The game booted for the headless tools: a `GameRunner` with the one frame
// loop they share (`GameDriver`), the boot check's report (the start-up
// sequence, the first scene, the menu's frames and the services' state) and
// the fights of the headless bot. The demo, the scenario runner (and so the
// monkey), the balance runs and the boot check play on one. Main thread only.
#pragma once

#include <iosfwd>

#include "core/Levels.h"
#include "game/GameRunner.h"
#include "tools/GameDriver.h"

namespace game {

class HeadlessRunner final : public GameRunner {
 public:
  explicit HeadlessRunner(Settings settings, ServiceClock clock = ServiceClock::Simulated);

  // The headless frame loop, taps and fights on this game.
  GameDriver& driver() { return driver_; }

  // Start-up sequence and the first scene, then `menuFrames` frames there;
  // writes the report to `out`. Returns the number of errors logged so far.
  int RunHeadless(int menuFrames, std::ostream& out);
  // Presses Play and lets the bot fight until the level-complete panel shows,
  // the player dies or `maxSeconds` of game time pass. Returns whether the
  // level was won.
  bool PlayFirstLevel(double maxSeconds, std::ostream& out);

  // How one fight of the headless bot went.
  struct LevelRun {
    bool won = false;
    float clearSeconds = 0.0f;  // level time at the last kill (0 when not won)
    int enemiesLeft = 0;
    float playerHealth = 0.0f;
    int stars = 0;  // stars this run earned by its time (0 when not won)
  };
  // Loads `level` as the level select's button does and lets the bot fight
  // it as in `PlayFirstLevel`; call after `RunHeadless`.
  LevelRun PlayLevel(Levels level, double maxSeconds, std::ostream& out);

 private:
  // Runs frames until the SDKs' and web services' pending answers have
  // reached the game (at most 10 s of real time), then reports their state.
  void SettleServices(std::ostream& out);
  // Waits for the level scene that is loading, then lets the bot fight it.
  LevelRun FightLoadedLevel(double maxSeconds, std::ostream& out);

  GameDriver driver_;
};

}  // namespace game
