// A wall of the level as the 3D view sees it: a box `size` big (x across,
// y up, z along) whose base's centre is `base`, turned by `yaw` radians about
// the vertical (0 keeps its z along world z, π/2 along world x). The camera
// keeps out of these; the renderer builds them into the static level. A plain
// value; any thread.
#pragma once

#include <glm/vec3.hpp>

namespace client {

struct WallBox {
  glm::vec3 base{0.0f};
  glm::vec3 size{1.0f};
  float yaw = 0.0f;
};

}  // namespace client
