// An on/off interface switch (sound, music, vibration ...). A tap flips it;
// every change made through `setIsOn` raises `onValueChanged` with the new
// value. Lives as long as its object. Main thread only.
#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"

namespace engine {

class Toggle final : public Component {
 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;

  bool interactable = true;
  CallbackList<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void setIsOn(bool on);
  // Changes the value without raising onValueChanged (showing a stored setting).
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

  // Acts as a tap: flips the value when the toggle is active, enabled and
  // interactable, and returns whether it did. Errors from handlers pass
  // through to the caller.
  bool click();

 private:
  bool isOn_ = false;
};

}  // namespace engine
