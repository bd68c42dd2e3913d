// A tappable interface button. A tap delivered by the host (or `click()`)
// calls the `onClick` handlers in the order they were added. Lives as long as
// its object. Main thread only.
#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"

namespace engine {

class Button final : public Component {
 public:
  Button() = default;
  Button(const Button&) = default;

  // A button that is not interactable ignores taps (and is drawn greyed).
  bool interactable = true;
  CallbackList<> onClick;

  // Acts as a tap: calls the handlers when the button is active, enabled and
  // interactable, and returns whether it did. Errors from handlers pass
  // through to the caller.
  bool click();
};

}  // namespace engine
