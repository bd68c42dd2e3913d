// Boots the host for the game: settings, log sinks, the save file, the
// character kit's physics and the game's hooks inside it, the analytics event
// log, the ads and caller-ID SDKs, the build list and the start-up sequence;
// counts the errors logged. The desktop client plays on one; the headless
// tools play on a `HeadlessRunner` (src/tools/), which adds their frame loop
// and the fights of the headless bot. Main thread only.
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

#include "core/Levels.h"
#include "game/AndroidHost.h"
#include "game/Settings.h"
#include "game/SimulatedWebServices.h"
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
  virtual ~GameRunner();
  GameRunner(const GameRunner&) = delete;
  GameRunner& operator=(const GameRunner&) = delete;

  engine::Engine& engine() { return *engine_; }
  // The Java side, when the game runs as an Android app; null otherwise.
  AndroidHost* android() { return android_.get(); }
  // The simulated rewarded-ads SDK.
  adsdk::SimulatedMobileAds& adsSdk() { return *adsSdk_; }
  const Settings& settings() const { return settings_; }
  // Whether the save file is in use; when it is not, why not (the run keeps
  // its data in memory then).
  bool durableStore() const { return durableStore_; }
  const std::string& saveProblem() const { return saveProblem_; }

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

  Settings settings_;
  std::shared_ptr<engine::SimulatedClock> clock_;  // null on real time
  std::vector<std::string> realAddresses_;         // web services not simulated
  std::shared_ptr<ErrorCounter> errors_;
  std::shared_ptr<engine::LogSink> fileSink_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<AndroidHost> android_;               // after the engine: goes first
  std::unique_ptr<SimulatedWebServices> webServices_;  // null when real addresses are set
  std::shared_ptr<adsdk::SimulatedMobileAds> adsSdk_;
  bool durableStore_ = false;
  std::string saveProblem_;  // why the save file cannot be used, when it cannot
};

}  // namespace game
