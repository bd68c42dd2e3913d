/*
 * Converts between level values and their names through one table, indexed by value in one
 * direction and searched in the other.
 */
#include "core/Levels.h"

namespace game {

namespace {

// Order must match the enum's values: "None" holds index 5, which puts "Level6" at 6 and "Level12"
// at 12.
constexpr std::array<std::string_view, 13> kNames = {
    "Level1", "Level2", "Level3", "Level4",  "Level5",  "None",   "Level6",
    "Level7", "Level8", "Level9", "Level10", "Level11", "Level12"};

}  // namespace

std::string LevelName(Levels level) {
  const auto value = static_cast<std::int32_t>(level);
  if (value < 0 || value >= static_cast<std::int32_t>(kNames.size())) return std::to_string(value);
  return std::string(kNames[static_cast<std::size_t>(value)]);
}

std::optional<Levels> ParseLevel(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Levels>(i);
  }
  return std::nullopt;
}

std::string toText(Levels level) {
  return LevelName(level);
}

}  // namespace game
