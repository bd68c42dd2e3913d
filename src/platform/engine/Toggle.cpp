/*
 * Stores the new value before raising the callbacks, so handlers reading isOn() see it.
 */
#include "platform/engine/Toggle.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  onValueChanged.raise(on);
}

bool Toggle::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  setIsOn(!isOn_);
  return true;
}

}  // namespace engine
