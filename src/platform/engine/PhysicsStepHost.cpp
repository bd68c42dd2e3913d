/*
 * Forwards each simulation request to the engine it refers to, so the physics side needs no
 * knowledge of Engine's interface.
 */
#include "platform/engine/PhysicsStepHost.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace engine {

std::vector<Ref<Collider>> PhysicsStepHost::colliders() const {
  return engine_.findObjectsOfType<Collider>(true);
}

void PhysicsStepHost::deliverContact(GameObject& trigger, Collider& other) {
  engine_.deliverContact(trigger, other);
}

}  // namespace engine
