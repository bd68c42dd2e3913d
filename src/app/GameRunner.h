// Boots the host for the game: settings, log sinks, the save file, the
// character kit's physics and the game's hooks inside it, the analytics event
// log, the build list; then runs the start-up sequence and the headless demo
// (the menu, Play, and the first level fought by the headless bot) and
// reports what happened in lines a person reads. Main thread only.
//
// Clocks. A runner on the simulated clock (the headless runs) puts the
// simulated SDKs and the web-service doubles on a clock that moves with the
// frames (`engine::SimulatedClock`): every delay of theirs is simulated time,
// their work runs only at frame boundaries, and the same run gives the same
// frames whatever the machine's load. A runner on real time (the desktop
// client, the demo at the speed of the clock) leaves them on the wall clock.
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/AndroidHost.h"
#include "app/GameDriver.h"
#include "app/Settings.h"
#include "app/SimulatedWebServices.h"
#include "core/Levels.h"
#include "platform/engine/Log.h"

namespace adsdk {
class SimulatedMobileAds;
}

namespace engine {
class Engine;
class SimulatedClock;
}  // namespace engine

namespace game {

class GameRunner {
 public:
  enum class ServiceClock { Simulated, Real };

  explicit GameRunner(Settings settings, ServiceClock clock = ServiceClock::Simulated);
  ~GameRunner();
  GameRunner(const GameRunner&) = delete;
  GameRunner& operator=(const GameRunner&) = delete;

  engine::Engine& engine() { return *engine_; }
  // The Java side, when the game runs as an Android app; null otherwise.
  AndroidHost* android() { return android_.get(); }
  // The simulated rewarded-ads SDK.
  adsdk::SimulatedMobileAds& adsSdk() { return *adsSdk_; }
  // The headless frame loop, taps and fights on this game.
  GameDriver& driver() { return *driver_; }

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

  // The errors logged so far that tell of something wrong: the expected
  // ones (`IsExpectedError`) are not counted. The desktop client, `play`,
  // the boot check, the demo and the balance runs all count this way.
  int errorCount() const;
  // Whether `entry`, an error line, is one the game logs by design on this
  // platform: off Android no app-not-responding supervisor exists, and each
  // ad's start and stop of it log "ANR Supervisor is not initialized".
  static bool IsExpectedError(const engine::LogEntry& entry, bool android);
  // The simulated clock; null on real time.
  const std::shared_ptr<engine::SimulatedClock>& simulatedClock() const { return clock_; }
  // On the simulated clock, a line saying which web services are real
  // addresses (their answers come over the network, so the run is not
  // exact); "" otherwise.
  std::string InexactNote() const;

  // On real time: waits, at most `limit` of real time, until the simulated
  // ads SDK, the simulated caller-ID SDK and the HTTP transfers have nothing
  // pending, so that their answers reach the game at the start of the next
  // frame. On the simulated clock there is nothing to wait for: the frame
  // boundary already settled them, and what was asked since runs at the next.
  void WaitForServices(std::chrono::milliseconds limit);

 private:
  class ErrorCounter;

  // The HTTP client, the EU detection's addresses (simulated on loopback
  // when none are set) and the ads SDK.
  void InstallAdsServices();
  // Runs frames until the SDKs' and web services' pending answers have
  // reached the game (at most 10 s of real time), then reports their state.
  void SettleServices(std::ostream& out);
  // Waits for the level scene that is loading, then lets the bot fight it.
  LevelRun FightLoadedLevel(double maxSeconds, std::ostream& out);

  Settings settings_;
  std::shared_ptr<engine::SimulatedClock> clock_;  // null on real time
  std::vector<std::string> realAddresses_;         // web services not simulated
  std::shared_ptr<ErrorCounter> errors_;
  std::shared_ptr<engine::LogSink> fileSink_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<AndroidHost> android_;               // after the engine: goes first
  std::unique_ptr<SimulatedWebServices> webServices_;  // null when real addresses are set
  std::shared_ptr<adsdk::SimulatedMobileAds> adsSdk_;
  std::unique_ptr<GameDriver> driver_;
  bool durableStore_ = false;
  std::string saveProblem_;  // why the save file cannot be used, when it cannot
};

}  // namespace game
