// A named image asset. The desktop client draws it from its name and size
// (and its file, when content gives one); game code only passes it around.
#pragma once

#include <string>

namespace engine {

struct Sprite {
  std::string name;
  int width = 64;
  int height = 64;
  std::string file;  // optional image file under the assets folder
};

}  // namespace engine
