/*
 * Raises the click handlers only while interactable, active and enabled.
 */
#include "platform/engine/Button.h"

namespace engine {

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.raise();
  return true;
}

}  // namespace engine
