// A loaded scene as the host reports it: a handle, its name and its build
// index (−1 for a scene that is not in the build, such as the start-up scene
// or the scene that holds the objects kept across loads). Two Scene values are
// equal when they name the same loaded scene.
#pragma once

#include <string>

namespace engine {

enum class LoadMode { Replace, Add };

struct Scene {
  int handle = -1;
  std::string name;
  int buildIndex = -1;

  bool isValid() const { return handle >= 0; }
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

}  // namespace engine
