/*
 * Each activation starts the sound and a new timed routine whose last step deactivates the object.
 */
#include "ui/FireSounds.h"

#include "platform/engine/GameObject.h"

namespace game {

void FireSounds::onEnabled() {
  audioSource->play();
  startRoutine(DisableAfterTime(disableAfterTime));
}

engine::TimedRoutine FireSounds::DisableAfterTime(float seconds) {
  co_await engine::WaitSeconds{seconds};
  gameObject().setActive(false);
}

}  // namespace game
