/*
 * Ticks two timers owned by the caller, then checks for a jump; a second call in one frame would
 * count the time twice.
 */
#include "platform/kit/MotionWaits.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"

namespace kit {

bool MotionWaits::Advance(const engine::Component& self, float& landingWait, float& hitWait) {
  const float dt = self.engine().time().deltaTime();
  landingWait = std::max(landingWait - dt, 0.0f);
  hitWait = std::max(hitWait - dt, 0.0f);
  const engine::Ref<CharacterDriver> driver = self.getComponent<CharacterDriver>();
  return driver && driver->isPlayer && self.engine().input().buttonDown("Jump");
}

}  // namespace kit
