// The on-screen movement stick. A renderer or driver reports touches with
// `touch` (a vector of length ≤ 1 from the stick's centre) and `release`;
// the stick feeds its TouchInputDriver. Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class TouchInputDriver;

class MoveStick final : public engine::Component {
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
