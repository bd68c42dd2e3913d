// The simulated caller-ID SDK on the app's Java side: every class of the
// SDK and of its game-integration package (`platform/java/JavaNames.h`),
// registered in a `java::JavaVm` with the fields and methods the game calls.
//
// State. The SDK's state (`CallerIdSdkState`) lives in an `engine::IntStore`
// owned by the simulation (the SDK's table of the save file): read once at
// construction, written on every change. A flag never stored before takes
// its first-run value from the options.
//
// Threads. Queries and setters answer at once on the caller's thread. The
// SDK's results (setup outcome, unregistration, consent) are delivered on the
// SDK's own thread (`SdkWorker`), never the main thread, after
// `answerDelaySeconds`: of real time, or, with a simulated clock in the
// options (headless runs), of simulated time, the SDK thread then running
// its work only when the clock settles at a frame boundary. The game's
// proxies must hand their work to the main thread themselves. No lock is
// held while a proxy runs.
//
// Setup screens. `launchSetupForResult` opens them through a replaceable
// seam (`SetupScreens`); the default one answers `setupResult` after the
// delay without drawing anything. A desktop client may draw a dialog and call
// the answer later from its main thread: the answer still reaches the
// handler on the SDK thread.
//
// Lifetime. The classes stay registered for the VM's life; once the
// simulation is gone their calls raise `JavaError`. Destruction drops the
// SDK tasks not yet run and joins the SDK thread. Every public member may be
// called from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/android/CallerIdSdkState.h"
#include "platform/android/GameSetupConfig.h"
#include "platform/android/LiveTarget.h"
#include "platform/java/JavaValue.h"
#include "platform/storage/IntStore.h"

namespace engine {
class IntStore;
class SimulatedClock;
}  // namespace engine
namespace java {
class JavaObject;
class JavaProxy;
class JavaVm;
}  // namespace java

namespace javaside {

class SdkWorker;

class CallerIdSdkSimulation {
 public:
  // The setup screens' result codes, as the SDK hands them to the game.
  static constexpr std::int32_t kSetupOk = -1;
  static constexpr std::int32_t kSetupCanceled = 0;
  static constexpr std::int32_t kSetupError = -2;

  struct Options {
    // First-run values (nothing stored yet).
    bool gdprCountry = false;
    bool loggedInToGoogle = true;
    // What the default setup screens answer.
    std::int32_t setupResult = kSetupOk;
    // Time before each result reaches the game.
    double answerDelaySeconds = 0.5;
    bool unregisterSucceeds = true;
    bool consentSucceeds = true;
    // The clock the SDK thread keeps; null for real time.
    std::shared_ptr<engine::SimulatedClock> clock = nullptr;
  };

  // What the setup screens are opened with.
  struct SetupRequest {
    std::int32_t requestCode = 0;
    // The configuration last handed over by `setGameSetupConfig`, if any.
    std::optional<GameSetupConfig> config;
  };
  // Opens the setup screens; `answer` takes their result code and may be
  // called once, later, from any thread.
  using SetupScreens =
      std::function<void(const SetupRequest& request, std::function<void(std::int32_t)> answer)>;

  // Defines the classes in `vm` (which must outlive the simulation); raises
  // `JavaError` when one is already defined there. A null store means a
  // store in memory only.
  CallerIdSdkSimulation(java::JavaVm& vm, std::unique_ptr<engine::IntStore> store, Options options);
  CallerIdSdkSimulation(java::JavaVm& vm, std::unique_ptr<engine::IntStore> store)
      : CallerIdSdkSimulation(vm, std::move(store), Options{}) {}
  ~CallerIdSdkSimulation();
  CallerIdSdkSimulation(const CallerIdSdkSimulation&) = delete;
  CallerIdSdkSimulation& operator=(const CallerIdSdkSimulation&) = delete;

  CallerIdSdkState state() const;
  // The configuration last handed over by the game, if any.
  std::optional<GameSetupConfig> setupConfig() const;
  // Replaces the setup screens' seam for the next launches.
  void setSetupScreens(SetupScreens screens);
  // True once no SDK task is queued or running (results already delivered).
  bool waitForIdle(std::chrono::milliseconds timeout) const;
  std::thread::id sdkThreadId() const;

 private:
  // Defines the SDK's Java classes, whose bodies answer through this
  // simulation while it lives, group by group.
  struct Bodies;
  void defineClasses(java::JavaVm& vm);
  void defineSdk(java::JavaVm& vm, const Bodies& b);
  void defineSetup(java::JavaVm& vm, const Bodies& b);
  void defineSettings(java::JavaVm& vm, const Bodies& b);
  void defineGameSide(java::JavaVm& vm, const Bodies& b);
  void makeObjects();
  std::chrono::steady_clock::duration delay() const;

  bool flag(bool CallerIdSdkState::*which) const;
  void setFlag(bool CallerIdSdkState::*which, bool value);
  // Applies `edit` to the state and stores what changed.
  void change(const std::function<void(CallerIdSdkState&)>& edit);

  SetupScreens headlessScreens() const;
  java::JavaValue spamBlockerSnapshot();
  void takeSetupConfig(const java::JavaValue& config);
  void registerHandler(const java::JavaValue& handler);
  void launchSetup(std::int32_t requestCode);
  void deliverSetupResult(std::int32_t result);
  void unregister(const java::JavaValue& callback);
  void showPrivacyOptions(const java::JavaValue& callback);
  // Calls `method` of `proxy` unless it is null.
  void answer(const java::JavaValue& proxy, std::string_view method, const java::JavaArgs& args);
  java::JavaValue makeError(std::string message);

  java::JavaVm& vm_;
  const Options options_;
  std::shared_ptr<LiveTarget<CallerIdSdkSimulation>> live_;

  mutable std::mutex mutex_;
  std::unique_ptr<engine::IntStore> store_;
  CallerIdSdkState state_;
  std::optional<GameSetupConfig> config_;
  std::shared_ptr<java::JavaProxy> handler_;
  SetupScreens screens_;
  bool screensOpen_ = false;

  // The one object of each kind the SDK hands out.
  std::shared_ptr<java::JavaObject> sdk_;
  std::shared_ptr<java::JavaObject> companion_;
  std::shared_ptr<java::JavaObject> launcherCompanion_;
  std::shared_ptr<java::JavaObject> consentDialog_;
  std::shared_ptr<java::JavaObject> permissionState_;
  std::shared_ptr<java::JavaObject> userSettings_;
  std::shared_ptr<java::JavaObject> spamBlocker_;
  std::shared_ptr<java::JavaObject> gameBridge_;

  // Last: its thread is joined before anything it reaches goes.
  std::shared_ptr<SdkWorker> worker_;
};

}  // namespace javaside
