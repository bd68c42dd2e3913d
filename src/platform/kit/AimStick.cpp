#include "platform/kit/AimStick.h"

#include <glm/geometric.hpp>

#include "platform/kit/TouchInputDriver.h"

namespace kit {

void AimStick::touch(glm::vec2 offset) {
  const float length = glm::length(offset);
  value_ = length > 1.0f ? offset / length : offset;
  touched_ = true;
  if (input) input->setStickAim(value_, true);
}

void AimStick::release() {
  value_ = glm::vec2(0.0f);
  touched_ = false;
  if (input) input->setStickAim(value_, false);
}

}  // namespace kit
