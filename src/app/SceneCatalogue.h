// The game's build list: every scene in build order with the factory that
// fills it. Index 0, "menu", carries the objects that live for the whole
// process (the service locator first).
#pragma once

#include "platform/engine/Engine.h"

namespace game {

class SceneCatalogue {
 public:
  // Adds every scene of the game to the engine's build list, in build order.
  static void Register(engine::Engine& engine);

  // The persistent objects of the first scene.
  static void BuildMenu(engine::Engine& engine);
};

}  // namespace game
