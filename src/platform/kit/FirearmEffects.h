// A gun's muzzle effect and ejected shell: on each shot the gun asks for
// both, and each runs as a routine (the game's `firearmEffect` hook) started
// on this component after a delay. Main thread only.
#pragma once

#include <glm/fwd.hpp>  // glm::quat, declared only
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/kit/MotionEvent.h"

namespace kit {

class FirearmEffects final : public engine::Component {
 public:
  FirearmEffects() = default;
  FirearmEffects(const FirearmEffects&) = default;

  float muzzleDelay = 0.0f;
  float shellDelay = 0.05f;
  engine::Ref<engine::Component> poolManager;

  // Starts the muzzle-effect and shell routines for a shot from `position`.
  void shotFired(glm::vec3 position, glm::quat rotation);

 protected:
  void onFirstFrame() override;
};

}  // namespace kit
