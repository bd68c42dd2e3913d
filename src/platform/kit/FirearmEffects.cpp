/*
 * Turns each shot into two routines obtained from the installed hooks, muzzle then shell, both
 * started in the same call with their own delays.
 */
#include "platform/kit/FirearmEffects.h"

#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/kit/CombatHooks.h"

namespace kit {

void FirearmEffects::shotFired(glm::vec3 position, glm::quat rotation) {
  CombatHooks& hooks = CombatHooks::current();
  // The active check repeats for each kind, so a gun hidden during the muzzle hook starts no shell
  // routine.
  for (const auto& [kind, delay] : {std::pair{FirearmEffect::Muzzle, muzzleDelay},
                                    std::pair{FirearmEffect::Shell, shellDelay}}) {
    // Routines run only on an active object; a hidden gun shows nothing.
    if (!gameObject().activeInHierarchy()) return;
    engine::TimedRoutine routine = hooks.firearmEffect(*this, kind, delay, position, rotation);
    // An empty routine is skipped, and the loop still goes on to the next kind.
    if (routine.valid()) startRoutine(std::move(routine));
  }
}

void FirearmEffects::onFirstFrame() {
  CombatHooks::current().firearmEffectsFirstFrame(*this);
}

}  // namespace kit
