// Hides its own object a set time after each time it is shown: short-lived
// effects (a muzzle flash, a shell, a hit spark) return to their pool this way.
// Lives as long as its object. Main thread only.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class TimedRoutine;

class AutoHide final : public Component {
 public:
  AutoHide() = default;
  AutoHide(const AutoHide&) = default;

  float seconds = 0.5f;  // game time the object stays shown

 protected:
  void onEnabled() override;

 private:
  TimedRoutine HideLater(float delay);
};

}  // namespace engine
