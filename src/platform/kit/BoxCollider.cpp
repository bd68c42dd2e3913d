/*
 * Registers each box once, at creation; without a physics system nothing happens.
 */
#include "platform/kit/BoxCollider.h"

#include "platform/engine/Engine.h"

namespace kit {

void BoxCollider::onCreated() {
  if (engine::PhysicsSystem* physics = engine().physicsSystem()) physics->colliderAdded(*this);
}

}  // namespace kit
