// Reads one level's layout from its JSON file (the format is described in
// docs/levels.md). Every member is optional and keeps the layout's default,
// except the level, its two star times, the player's start and the enemies.
// A malformed file raises `engine::JsonError` (a `std::runtime_error`) whose
// text names the file and the member's path, e.g.
// "level03.json: enemies[2].position: expected three numbers [x, y, z]";
// an unknown member is refused the same way, so a misspelt name never goes
// unnoticed. Every number must lie in the range docs/levels.md gives for it
// (the message states it), every position inside the arena, and a level
// holds at most 100 enemies, 100 pickups, 100 walls and 2000 pooled copies,
// so no file that loads can overflow the game's numbers or its memory. A
// member given twice is refused naming both lines, and an enemy that can
// never come within reach of the player's guns from the player's start
// (its ranges keep it too far) is refused naming the member to change, so
// no file that loads makes a level that cannot be won. Stateless; any
// thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/content/LevelLayout.h"

namespace game {

class LevelFile {
 public:
  // Reads `file` (at most 1 MiB).
  static LevelLayout Read(const std::filesystem::path& file);
  // Reads a level from `text`; messages name `source` in place of a file.
  static LevelLayout Parse(std::string_view text, std::string source);
};

}  // namespace game
