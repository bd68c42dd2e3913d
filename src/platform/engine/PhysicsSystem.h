// The physics simulation the engine steps at every fixed physics step, after
// the components' `onPhysicsStep`. The character kit supplies it; the engine
// owns this interface and is the only side that calls across it: each step
// comes with the engine's `StepHost`, through which the simulation reads the
// scene's colliders and reports trigger contacts, and colliders and bodies
// announce themselves here as they are created. The simulation never calls
// the engine back. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Collider;
class GameObject;

class PhysicsSystem {
 public:
  // What the engine offers one step of the simulation; lives for that step.
  class StepHost {
   public:
    // Every collider of the engine, inactive ones too, in creation order.
    virtual std::vector<Ref<Collider>> colliders() const = 0;
    // A collider entered the trigger volume on `trigger`: onContact on each
    // active, enabled component of that object.
    virtual void deliverContact(GameObject& trigger, Collider& other) = 0;

   protected:
    ~StepHost() = default;
  };

  virtual ~PhysicsSystem() = default;

  virtual void step(float seconds, StepHost& host) = 0;
  // A collider was created: simulated from the next step on.
  virtual void colliderAdded(Collider& collider) = 0;
  // A body (the colliders of its object and below move with it) was created.
  virtual void bodyAdded() = 0;
};

}  // namespace engine
