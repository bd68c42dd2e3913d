// Puts the supervisor switch of the engine running on this thread back to its
// state at the game's start: uncreated.
#pragma once

#include "ads/ANRSupervisorManager.h"

namespace game {

class ANRSupervisorManagerTestPeer {
 public:
  static void Reset() { ANRSupervisorManager::initialized = false; }
};

}  // namespace game
