// Reads one level's layout from its JSON file (the format is described in
// docs/levels.md). Every member is optional and keeps the layout's default,
// except the level, its two star times, the player's start and the enemies.
// A malformed file raises `engine::JsonError` (a `std::runtime_error`) whose
// text names the file and the member's path, e.g.
// "level03.json: enemies[2].position: expected three numbers [x, y, z]";
// an unknown member is refused the same way, so a misspelt name never goes
// unnoticed. Stateless; any thread.
#pragma once

#include <filesystem>

#include "app/content/LevelLayout.h"

namespace game {

class LevelFile {
 public:
  static LevelLayout Read(const std::filesystem::path& file);
};

}  // namespace game
