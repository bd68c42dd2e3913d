// A character's visual effects for its motion events (landing, hit,
// footstep, death, jump). The kit raises the events and counts the waits
// down; the game's hooks decide what to show. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/kit/MotionEvent.h"

namespace kit {

class MotionEffects final : public engine::Component {
 public:
  MotionEffects() = default;
  MotionEffects(const MotionEffects&) = default;

  float landingWait = 0.0f;  // a positive value blocks the landing effect
  float hitWait = 0.0f;      // a positive value blocks the hit effect
  engine::Ref<engine::Component> poolManager;

  // Whether the character is alive (its driver's flag; true without a driver).
  bool characterAlive() const;
  // Raises an event: the game's `motionEffect` hook.
  void raise(MotionEvent event);

 protected:
  void onCreated() override;
  void onFirstFrame() override;
  void onFrame() override;
};

}  // namespace kit
