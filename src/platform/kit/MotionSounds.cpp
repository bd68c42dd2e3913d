#include "platform/kit/MotionSounds.h"

#include <algorithm>

#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/MotionWaits.h"

namespace kit {

bool MotionSounds::characterAlive() const {
  const engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>();
  return !driver || driver->isAlive;
}

void MotionSounds::raise(MotionEvent event) {
  CombatHooks::current().motionSound(*this, event);
}

void MotionSounds::onFirstFrame() {
  CombatHooks::current().motionSoundsFirstFrame(*this);
  // The character has just appeared on the ground: the one landing a flat
  // level has.
  raise(MotionEvent::Landing);
}

void MotionSounds::onFrame() {
  if (MotionWaits::Advance(*this, landingWait, hitWait)) raise(MotionEvent::Jump);
}

}  // namespace kit
