// What an aim ray struck: the point, the surface normal, the distance along
// the ray and the collider.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Collider.h"
#include "platform/engine/Ref.h"

namespace kit {

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  engine::Ref<engine::Collider> collider;
};

}  // namespace kit
