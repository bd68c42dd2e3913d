// The game's switch for the app-not-responding supervisor on the Java side:
// creates it once, and resumes and stops its watching around each rewarded ad
// showing. The Java class is looked up afresh on every call and its handle
// released before the call returns, also when the Java call fails; failures
// are passed on. Static state, one per game (`engine::WorldLocal`): whether
// the supervisor was created. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/WorldLocal.h"

namespace game {

class ANRSupervisorManager {
 public:
  ANRSupervisorManager() = delete;

  // The error line of a start or stop before the supervisor exists.
  static constexpr std::string_view kNotInitialized = "ANR Supervisor is not initialized";

  // Creates the supervisor unless that already succeeded.
  static void Initialize();
  // Resume or stop watching; before a successful `Initialize` they only log
  // "ANR Supervisor is not initialized" (error).
  static void Start();
  static void Stop();

 private:
  friend class ANRSupervisorManagerTestPeer;  // resets the game's state within a test

  static void CallSupervisor(const char* method);

  static inline engine::WorldLocal<bool> initialized{false};
};

}  // namespace game
