/*
 * Ties each view name to a factory through one constant table, which the functions here read, so
 * adding a view means adding a row. Making a layer validates the name first, then replaces an
 * empty one with the first row's name, and only then looks for the match.
 */
#include "client/WorldLayers.h"

#include <stdexcept>

#include "client/SceneView.h"
#include "client/ThirdPersonView.h"

namespace client {

namespace {

// Gives table rows for different layer classes one function pointer type, since each instance
// returns the base class pointer.
template <typename Layer>
std::unique_ptr<WorldLayer> Make() {
  return std::make_unique<Layer>();
}

constexpr WorldLayers::Kind kKinds[] = {
    {"third", "the level in 3D from behind and above the player's shoulder",
     &Make<ThirdPersonView>},
    {"top", "the level seen from above, the camera on the player", &Make<SceneView>},
};

}  // namespace

std::span<const WorldLayers::Kind> WorldLayers::kinds() {
  return kKinds;
}

std::string_view WorldLayers::defaultName() {
  return kKinds[0].name;
}

std::string WorldLayers::names() {
  std::string text;
  for (const Kind& kind : kKinds) {
    if (!text.empty()) text += ", ";
    text += kind.name;
  }
  return text;
}

bool WorldLayers::known(std::string_view name) {
  for (const Kind& kind : kKinds) {
    if (kind.name == name) return true;
  }
  return false;
}

void WorldLayers::check(std::string_view name) {
  if (!name.empty() && !known(name)) {
    throw std::invalid_argument("--view takes " + names() + ", not '" + std::string(name) + "'");
  }
}

std::unique_ptr<WorldLayer> WorldLayers::make(std::string_view name) {
  check(name);
  if (name.empty()) name = defaultName();
  for (const Kind& kind : kKinds) {
    if (kind.name == name) return kind.make();
  }
  return nullptr;  // unreachable: check() knows every row
}

}  // namespace client
