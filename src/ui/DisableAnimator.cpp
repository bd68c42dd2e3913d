/*
 * Runs the wait in a timed routine, so the call that triggers it returns without waiting for the
 * clip.
 */
#include "ui/DisableAnimator.h"

#include "platform/engine/MissingReferenceError.h"
#include "platform/engine/TimedRoutine.h"

namespace game {

void DisableAnimator::DisableAnimatorMethod() {
  startRoutine(DisableAfterAnimator());
}

engine::TimedRoutine DisableAnimator::DisableAfterAnimator() {
  // An unassigned clip throws here, before its length is read.
  if (!animationDuration) {
    throw engine::MissingReferenceError(engine::MissingReferenceError::Reason::Unassigned,
                                        "AnimationClip");
  }
  co_await engine::WaitSeconds{animationDuration->lengthSeconds};
  animatorToDisable->setEnabled(false);
}

}  // namespace game
