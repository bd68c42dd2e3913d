#include "platform/kit/MotionSounds.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatHooks.h"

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
  const float dt = engine().time().deltaTime();
  landingWait = std::max(landingWait - dt, 0.0f);
  hitWait = std::max(hitWait - dt, 0.0f);
  const engine::Ref<CharacterDriver> driver = getComponent<CharacterDriver>();
  if (driver && driver->isPlayer && engine().input().buttonDown("Jump")) {
    raise(MotionEvent::Jump);
  }
}

}  // namespace kit
