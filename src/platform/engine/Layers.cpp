/*
 * Translates between layer numbers and names by scanning one small table in either direction; an
 * unlisted number gives an empty view, an unlisted name −1.
 */
#include "platform/engine/Layers.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 2> kNamedLayers{{
    {Layers::Default, "Default"},
    {Layers::UI, "UI"},
}};

}  // namespace

int Layers::nameToLayer(std::string_view name) {
  for (const auto& [layer, layerName] : kNamedLayers) {
    if (layerName == name) return layer;
  }
  return -1;
}

std::string_view Layers::layerToName(int layer) {
  for (const auto& [number, layerName] : kNamedLayers) {
    if (number == layer) return layerName;
  }
  return {};
}

}  // namespace engine
