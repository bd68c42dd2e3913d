/*
 * Each enabling starts a routine that later deactivates the object; changing `seconds` mid-wait
 * leaves that wait as it was.
 */
#include "platform/engine/AutoHide.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TimedRoutine.h"

namespace engine {

void AutoHide::onEnabled() {
  startRoutine(HideLater(seconds));
}

TimedRoutine AutoHide::HideLater(float delay) {
  co_await WaitSeconds{delay};
  gameObject().setActive(false);
}

}  // namespace engine
