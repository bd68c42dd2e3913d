/*
 * Pairs each activation with one sound and one timed hide.
 */
#include "ui/FireSounds.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TimedRoutine.h"

namespace game {

void FireSounds::onEnabled() {
  audioSource->play();
  startRoutine(DisableAfterTime(disableAfterTime));
}

// Takes the delay by value, fixed when the wait starts.
engine::TimedRoutine FireSounds::DisableAfterTime(float seconds) {
  co_await engine::WaitSeconds{seconds};
  gameObject().setActive(false);
}

}  // namespace game
