// Puts the supervisor switch back to its state at process start, so each test
// (and each run of the host inside one test process) starts uncreated.
#pragma once

#include "ads/ANRSupervisorManager.h"

namespace game {

class ANRSupervisorManagerTestPeer {
 public:
  static void Reset() { ANRSupervisorManager::initialized = false; }
};

}  // namespace game
