// A named animation with its length in seconds.
#pragma once

#include <string>

namespace engine {

struct AnimationClip {
  std::string name;
  float lengthSeconds = 1.0f;
};

}  // namespace engine
