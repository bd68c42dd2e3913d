/*
 * Announces each newly created body to the engine's physics system, if present.
 */
#include "platform/kit/Rigidbody.h"

#include "platform/engine/Engine.h"

namespace kit {

void Rigidbody::onCreated() {
  if (engine::PhysicsSystem* physics = engine().physicsSystem()) physics->bodyAdded();
}

}  // namespace kit
