// The per-frame work MotionEffects and MotionSounds share: their landing and
// hit waits count down by game time, and the player's "Jump" button raises
// the jump event. Main thread only.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class MotionWaits {
 public:
  // Counts both waits down by this frame's game time; returns whether the
  // character on `self`'s object is the player and pressed "Jump" this frame.
  static bool Advance(const engine::Component& self, float& landingWait, float& hitWait);
};

}  // namespace kit
