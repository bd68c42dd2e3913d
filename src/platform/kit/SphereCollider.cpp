/*
 * Registers each newly created collider with the engine's physics system, if present.
 */
#include "platform/kit/SphereCollider.h"

#include "platform/engine/Engine.h"

namespace kit {

void SphereCollider::onCreated() {
  if (engine::PhysicsSystem* physics = engine().physicsSystem()) physics->colliderAdded(*this);
}

}  // namespace kit
