// Switches an animator off once its clip has played: `DisableAnimatorMethod`
// (bound to a button or an animation event in the scene) waits the length of
// `animationDuration` in game time, then disables `animatorToDisable`; its
// object stays shown. Lives as long as its object; the wait ends early when
// the object is hidden. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class TimedRoutine;
}

namespace game {

class DisableAnimator final : public engine::Component {
 public:
  DisableAnimator() = default;
  DisableAnimator(const DisableAnimator&) = default;

  engine::Ref<engine::Animator> animatorToDisable;
  // Only its length in seconds is used.
  std::shared_ptr<const engine::AnimationClip> animationDuration;

  void DisableAnimatorMethod();

 private:
  engine::TimedRoutine DisableAfterAnimator();
};

}  // namespace game
