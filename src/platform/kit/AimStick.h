// The on-screen aiming stick: while touched, the player aims along it and
// holds the trigger. Main thread only.
#pragma once

#include "platform/kit/TouchStick.h"

namespace kit {

class AimStick final : public TouchStick {
 public:
  AimStick() = default;
  AimStick(const AimStick&) = default;

 protected:
  void feed(TouchInputDriver& driver, glm::vec2 value, bool touched) override;
};

}  // namespace kit
