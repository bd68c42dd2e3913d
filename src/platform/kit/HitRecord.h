// One hit as the kit delivers it: where, from which side, how hard, who fired
// and who is struck.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kit {

struct HitRecord {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float damage = 0.0f;
  engine::Ref<engine::GameObject> attacker;
  engine::Ref<engine::GameObject> struck;
};

}  // namespace kit
