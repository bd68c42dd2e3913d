// A character's sounds for its motion events, like MotionEffects; the copy
// drawn most recently is kept as `lastSound`. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/kit/MotionEvent.h"

namespace kit {

class MotionSounds final : public engine::Component {
 public:
  MotionSounds() = default;
  MotionSounds(const MotionSounds&) = default;

  float landingWait = 0.0f;
  float hitWait = 0.0f;
  engine::Ref<engine::Component> poolManager;
  engine::Ref<engine::GameObject> lastSound;

  bool characterAlive() const;
  // Raises an event: the game's `motionSound` hook.
  void raise(MotionEvent event);

 protected:
  void onFirstFrame() override;
  void onFrame() override;
};

}  // namespace kit
