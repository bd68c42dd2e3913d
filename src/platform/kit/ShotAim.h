// A shot the kit has decided to fire: where it leaves the gun, the aim
// direction after recoil, and what the aim ray struck within the gun's range.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/kit/RaycastHit.h"

namespace kit {

struct ShotAim {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length, recoil applied
  std::optional<RaycastHit> hit;
};

}  // namespace kit
