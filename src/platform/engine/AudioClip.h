// A named sound asset with its length. When content gives no file, the
// desktop client makes the sound itself from `tone` (Hz; 0 means noise).
#pragma once

#include <string>

namespace engine {

struct AudioClip {
  std::string name;
  float lengthSeconds = 0.2f;
  float tone = 440.0f;
  std::string file;
};

}  // namespace engine
