// Named layers of scene objects. Layer 0 is "Default"; the interface lives on
// layer 5, "UI", which the pointer hit test looks at.
#pragma once

#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int UI = 5;

  // The number of a named layer, or −1 for an unknown name.
  static int nameToLayer(std::string_view name);
  static std::string_view layerToName(int layer);
};

}  // namespace engine
