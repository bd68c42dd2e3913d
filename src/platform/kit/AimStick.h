// The on-screen aiming stick, like MoveStick; while touched the player aims
// along it and holds the trigger. Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class TouchInputDriver;

class AimStick final : public engine::Component {
 public:
  engine::Ref<TouchInputDriver> input;

  void touch(glm::vec2 offset);
  void release();
  glm::vec2 value() const { return value_; }
  bool touched() const { return touched_; }

 private:
  glm::vec2 value_{0.0f};
  bool touched_ = false;
};

}  // namespace kit
