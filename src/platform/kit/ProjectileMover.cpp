#include "platform/kit/ProjectileMover.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CombatHooks.h"

namespace kit {

void ProjectileMover::onEnabled() {
  arrived_ = false;
  CombatHooks::current().projectileActivated(*this);
}

void ProjectileMover::onFrame() {
  if (arrived_) return;
  const float length = glm::length(direction);
  const bool still = length <= 1e-5f;
  const float remaining = distance - travelled;
  if (remaining > 0.0f && !still) {
    const float reach = std::max(speed, 0.0f) * engine().time().deltaTime();
    // The last step stops exactly at the distance.
    const float step = std::min(reach, remaining);
    transform().setPosition(transform().position() + direction / length * step);
    travelled = reach >= remaining ? distance : travelled + step;
  }
  if (still || travelled >= distance) {
    // Once per flight, even if the arrival hook leaves the projectile active.
    arrived_ = true;
    CombatHooks::current().projectileArrived(*this);
  }
}

}  // namespace kit
