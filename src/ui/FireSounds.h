// A self-disabling sound object: plays its sound each time it becomes active
// and hides its own object `disableAfterTime` seconds of game time later,
// which hands a pooled copy back to its pool. Lives with its object (a pooled
// copy: its level scene). Main thread only.
#pragma once

#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class TimedRoutine;
}

namespace game {

class FireSounds final : public engine::Component {
 public:
  FireSounds() = default;
  FireSounds(const FireSounds&) = default;

  float disableAfterTime = 1.0f;  // seconds the object stays active
  engine::Ref<engine::AudioSource> audioSource;

 protected:
  void onEnabled() override;

 private:
  engine::TimedRoutine DisableAfterTime(float seconds);
};

}  // namespace game
