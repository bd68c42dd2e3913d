#include "platform/kit/MotionEffects.h"

#include <algorithm>

#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/MotionWaits.h"

namespace kit {

bool MotionEffects::characterAlive() const {
  const engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>();
  return !driver || driver->isAlive;
}

void MotionEffects::raise(MotionEvent event) {
  CombatHooks::current().motionEffect(*this, event);
}

void MotionEffects::onCreated() {
  CombatHooks::current().motionEffectsCreated(*this);
}

void MotionEffects::onFirstFrame() {
  // The character has just appeared on the ground: the one landing a flat
  // level has.
  raise(MotionEvent::Landing);
}

void MotionEffects::onFrame() {
  if (MotionWaits::Advance(*this, landingWait, hitWait)) raise(MotionEvent::Jump);
}

}  // namespace kit
