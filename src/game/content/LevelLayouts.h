// The layouts of the levels (`kAllLevels`), each read from its file in the
// game's level folder ("level01.json", "level02.json" …, by the level's
// number in play order). Main thread or any, as
// long as nobody writes the files meanwhile.
#pragma once

#include <filesystem>
#include <optional>

#include "game/content/LevelLayout.h"

namespace game {

class LevelLayouts {
 public:
  // The layout of `level` read from its file in `folder`; none for `None` or
  // a value outside the levels. A missing or malformed file, or one that
  // names another level, raises `std::runtime_error` naming the file and
  // the member.
  static std::optional<LevelLayout> For(Levels level,
                                        const std::filesystem::path& folder = Folder());

  // Reads every level's file in `folder`, so that a folder a player or a level
  // designer names is refused before anything runs; raises
  // `std::runtime_error` naming the folder when it is missing or no folder,
  // the file when one is missing, and the file and the member when one is
  // malformed.
  static void CheckFolder(const std::filesystem::path& folder);

  // The folder the level files are read from.
  static std::filesystem::path Folder();
  // The file of `level` in `folder` (level01.json for Level1); empty for `None`.
  static std::filesystem::path FileOf(Levels level, const std::filesystem::path& folder = Folder());
};

}  // namespace game
