/*
 * Converts levels to text and back through `LevelValueName` alone, so a name added there works
 * both ways.
 */
#include "core/Levels.h"

namespace game {

std::string LevelName(Levels level) {
  const std::string_view name = LevelValueName(level);
  // 99 becomes "99", which `ParseLevel` does not read back.
  if (name.empty()) return std::to_string(static_cast<std::int32_t>(level));
  return std::string(name);
}

std::optional<Levels> ParseLevel(std::string_view name) {
  // The count includes `None`, so "None" parses to a value, not to nullopt.
  for (std::size_t value = 0; value < kLevelValueCount; ++value) {
    if (LevelValueName(static_cast<Levels>(value)) == name) return static_cast<Levels>(value);
  }
  return std::nullopt;
}

std::string toText(Levels level) {
  return LevelName(level);
}

}  // namespace game
