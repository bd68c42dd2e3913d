/*
 * Finds a level's file by its position in `kAllLevels`, parses it and requires the level it
 * declares to match the one asked for. The folder check puts each level through that same load.
 */
#include "game/content/LevelLayouts.h"

#include <stdexcept>
#include <string>

#include "game/content/LevelFile.h"

namespace game {

namespace {

constexpr const char* kLevelsFolder = STAGESTRIKE_ASSETS_DIR "/levels";

}  // namespace

std::filesystem::path LevelLayouts::Folder() {
  return kLevelsFolder;
}

void LevelLayouts::CheckFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // With `error` passed, a failed query yields false instead of throwing, so the message below is
  // raised.
  if (!std::filesystem::is_directory(folder, error)) {
    throw std::runtime_error(
        "levels folder " + folder.string() +
        (std::filesystem::exists(folder, error) ? ": not a folder" : ": no such folder"));
  }
  for (Levels level : kAllLevels) {
    const std::filesystem::path file = FileOf(level, folder);
    if (!std::filesystem::is_regular_file(file, error)) {
      throw std::runtime_error("levels folder " + folder.string() + ": no level file " +
                               file.string());
    }
    // The layout is dropped; the call is made for the exceptions it raises.
    For(level, folder);
  }
}

std::filesystem::path LevelLayouts::FileOf(Levels level, const std::filesystem::path& folder) {
  for (std::size_t i = 0; i < kAllLevels.size(); ++i) {
    if (kAllLevels[i] != level) continue;
    const std::string number = std::to_string(i + 1);
    // Pads to two digits: index 0 gives "level01.json", index 9 "level10.json".
    return folder / ("level" + std::string(number.size() < 2 ? "0" : "") + number + ".json");
  }
  // `For` turns this empty path into `nullopt` before reading anything.
  return {};
}

std::optional<LevelLayout> LevelLayouts::For(Levels level, const std::filesystem::path& folder) {
  const std::filesystem::path file = FileOf(level, folder);
  if (file.empty()) return std::nullopt;
  LevelLayout layout = LevelFile::Read(file);
  // Catches a level file copied under another level's name.
  if (layout.level != level) {
    throw std::runtime_error(file.string() + ": level: names " + LevelName(layout.level) +
                             ", but this is the file of " + LevelName(level));
  }
  return layout;
}

}  // namespace game
