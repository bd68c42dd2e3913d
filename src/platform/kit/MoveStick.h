// The on-screen movement stick: while touched, the player walks along it.
// Main thread only.
#pragma once

#include "platform/kit/TouchStick.h"

namespace kit {

class MoveStick final : public TouchStick {
 public:
  MoveStick() = default;
  MoveStick(const MoveStick&) = default;

 protected:
  void feed(TouchInputDriver& driver, glm::vec2 value, bool touched) override;
};

}  // namespace kit
