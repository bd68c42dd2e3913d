#include "platform/kit/MoveStick.h"

#include <glm/geometric.hpp>

#include "platform/kit/TouchInputDriver.h"

namespace kit {

void MoveStick::touch(glm::vec2 offset) {
  const float length = glm::length(offset);
  value_ = length > 1.0f ? offset / length : offset;
  touched_ = true;
  if (input) input->setStickMove(value_, true);
}

void MoveStick::release() {
  value_ = glm::vec2(0.0f);
  touched_ = false;
  if (input) input->setStickMove(value_, false);
}

}  // namespace kit
