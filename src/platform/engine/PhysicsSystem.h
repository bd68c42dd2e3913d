// The physics simulation the engine steps at every fixed physics step, after
// the components' `onPhysicsStep`. The character kit supplies it; it reports
// trigger contacts through `Engine::deliverContact`.
#pragma once

namespace engine {

class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  virtual void step(float seconds) = 0;
};

}  // namespace engine
