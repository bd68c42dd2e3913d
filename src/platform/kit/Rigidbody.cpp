/*
 * Makes colliders look up their owning body again at the next step; does nothing without a
 * PhysicsWorld.
 */
#include "platform/kit/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/kit/PhysicsWorld.h"

namespace kit {

void Rigidbody::onCreated() {
  if (auto* world = dynamic_cast<PhysicsWorld*>(engine().physicsSystem())) world->rigidbodyAdded();
}

}  // namespace kit
