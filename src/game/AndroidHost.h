// The app's Java side when the game runs as an Android app: the Java bridge
// with the host activity, toasts, the app-not-responding supervisor and the
// caller-ID SDK behind it, the SDK keeping its state in its own table of the
// save file. Installs the bridge for its game while it lives; destroying
// it stops the Java side's threads (dropping answers not yet given) and takes
// the bridge away. Made and destroyed on the main thread.
#pragma once

#include <memory>

#include "game/Settings.h"

namespace engine {
class Engine;
class SimulatedClock;
}  // namespace engine
namespace java {
class JavaVm;
}
namespace javaside {
class AndroidJavaSide;
class CallerIdSdkSimulation;
}  // namespace javaside

namespace game {

class AndroidHost {
 public:
  // The SDK's table in the save file, beside the game's own keys.
  static constexpr const char* kCallerIdSdkTable = "callerid_sdk";

  // A null `clock` leaves the caller-ID SDK's thread on real time.
  AndroidHost(engine::Engine& engine, const Settings& settings,
              std::shared_ptr<engine::SimulatedClock> clock = nullptr);
  ~AndroidHost();
  AndroidHost(const AndroidHost&) = delete;
  AndroidHost& operator=(const AndroidHost&) = delete;

  java::JavaVm& vm() { return *vm_; }
  javaside::AndroidJavaSide& javaSide() { return *javaSide_; }
  javaside::CallerIdSdkSimulation& callerIdSdk() { return *callerIdSdk_; }

 private:
  std::shared_ptr<java::JavaVm> vm_;
  std::unique_ptr<javaside::AndroidJavaSide> javaSide_;
  std::unique_ptr<javaside::CallerIdSdkSimulation> callerIdSdk_;
};

}  // namespace game
