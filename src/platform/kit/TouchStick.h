// An on-screen stick. A renderer or driver reports touches with `touch` (a
// vector from the stick's centre, clamped to length 1) and `release`; each
// change is fed to the stick's TouchInputDriver by the kind of stick
// (MoveStick for walking, AimStick for aiming and firing). Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class TouchInputDriver;

class TouchStick : public engine::Component {
 public:
  engine::Ref<TouchInputDriver> input;

  void touch(glm::vec2 offset);
  void release();
  glm::vec2 value() const { return value_; }
  bool touched() const { return touched_; }

 protected:
  TouchStick() = default;
  TouchStick(const TouchStick&) = default;

  // Hands the stick's state to its input driver.
  virtual void feed(TouchInputDriver& driver, glm::vec2 value, bool touched) = 0;

 private:
  glm::vec2 value_{0.0f};
  bool touched_ = false;
};

}  // namespace kit
