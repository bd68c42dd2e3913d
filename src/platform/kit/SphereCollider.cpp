/*
 * Puts a new collider into the engine's physics system; the cast skips a null one or one that is
 * not a PhysicsWorld.
 */
#include "platform/kit/SphereCollider.h"

#include "platform/engine/Engine.h"
#include "platform/kit/PhysicsWorld.h"

namespace kit {

void SphereCollider::onCreated() {
  if (auto* world = dynamic_cast<PhysicsWorld*>(engine().physicsSystem())) world->adopt(*this);
}

}  // namespace kit
