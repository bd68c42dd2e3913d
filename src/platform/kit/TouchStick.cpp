/*
 * Keeps a stick's own state and pushes it on at once; both methods update that state before
 * calling `feed`, and work without a driver too.
 */
#include "platform/kit/TouchStick.h"

#include <glm/geometric.hpp>

#include "platform/kit/TouchInputDriver.h"

namespace kit {

void TouchStick::touch(glm::vec2 offset) {
  const float length = glm::length(offset);
  value_ = length > 1.0f ? offset / length : offset;
  touched_ = true;
  if (input) feed(*input, value_, true);
}

void TouchStick::release() {
  value_ = glm::vec2(0.0f);
  touched_ = false;
  if (input) feed(*input, value_, false);
}

}  // namespace kit
