// The engine's side of a physics step: the simulation reads the scene's
// colliders and hands back trigger contacts through this, never through the
// engine itself.
#pragma once

#include <vector>

#include "platform/engine/PhysicsSystem.h"
#include "platform/engine/Ref.h"

namespace engine {

class Collider;
class Engine;
class GameObject;

class PhysicsStepHost final : public PhysicsSystem::StepHost {
 public:
  explicit PhysicsStepHost(Engine& engine) : engine_(engine) {}
  std::vector<Ref<Collider>> colliders() const override;
  void deliverContact(GameObject& trigger, Collider& other) override;

 private:
  Engine& engine_;
};

}  // namespace engine
