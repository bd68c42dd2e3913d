// The game's build list: every scene in build order with the factory that
// fills it. Index 0, "menu", carries the objects that live for the whole
// process (the service locator first); then "Lvl_Select", "Tutorial" and
// the levels ("Level1", "Level2" …, `kAllLevels`) in play order.
#pragma once

#include <filesystem>

#include "game/content/LevelLayouts.h"

namespace engine {
class Engine;
}

namespace game {

class SceneCatalogue {
 public:
  // Adds every scene of the game to the engine's build list, in build order,
  // with the levels read from their files in `levels`; a malformed level
  // file raises its error here.
  static void Register(engine::Engine& engine,
                       const std::filesystem::path& levels = LevelLayouts::Folder());

  // The persistent objects of the first scene.
  static void BuildMenu(engine::Engine& engine);
};

}  // namespace game
