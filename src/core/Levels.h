// The levels of the game. `None` (5) sits between Level5 and Level6 and
// marks "no level selected" on the level select screen; the values index the
// screen's per-level list. A value's name ("Level1", "Level2" …, "None") is
// the stored key of that level's star record.
//
// The enumeration is the one list of the levels: their count, their play
// order (`kAllLevels`) and everything built on them (the level files, the
// level select's entries, the demo's plan, the ranges the tools take, the
// stored stars the checks watch) follow from it. A new level is a value
// here and its name in `LevelValueName`, and a level file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class Levels : std::int32_t {
  Level1 = 0,
  Level2 = 1,
  Level3 = 2,
  Level4 = 3,
  Level5 = 4,
  None = 5,
  Level6 = 6,
  Level7 = 7,
  Level8 = 8,
  Level9 = 9,
  Level10 = 10,
  Level11 = 11,
  Level12 = 12,
};

// The name of each value; empty for a number outside the enumeration. With
// no `default`, the compiler stops here when a value is added without its
// name (-Wswitch).
constexpr std::string_view LevelValueName(Levels level) {
  switch (level) {
    case Levels::Level1:
      return "Level1";
    case Levels::Level2:
      return "Level2";
    case Levels::Level3:
      return "Level3";
    case Levels::Level4:
      return "Level4";
    case Levels::Level5:
      return "Level5";
    case Levels::None:
      return "None";
    case Levels::Level6:
      return "Level6";
    case Levels::Level7:
      return "Level7";
    case Levels::Level8:
      return "Level8";
    case Levels::Level9:
      return "Level9";
    case Levels::Level10:
      return "Level10";
    case Levels::Level11:
      return "Level11";
    case Levels::Level12:
      return "Level12";
  }
  return {};
}

namespace levels_detail {

// How many values have a name, counting 0, 1, 2 … up to the first number
// without one.
constexpr std::size_t CountValues() {
  std::size_t count = 0;
  while (!LevelValueName(static_cast<Levels>(count)).empty()) ++count;
  return count;
}

// Whether no number in the thousand from `first` on names a value.
constexpr bool NoValueFrom(std::size_t first) {
  for (std::size_t value = first; value < first + 1000; ++value) {
    if (!LevelValueName(static_cast<Levels>(value)).empty()) return false;
  }
  return true;
}

// Whether `name` is "Level" followed by `number`, without a leading zero.
constexpr bool NamedLevel(std::string_view name, std::size_t number) {
  if (!name.starts_with("Level") || name.size() == 5 || name[5] == '0') return false;
  std::size_t read = 0;
  for (const char digit : name.substr(5)) {
    if (digit < '0' || digit > '9') return false;
    read = read * 10 + static_cast<std::size_t>(digit - '0');
  }
  return read == number;
}

}  // namespace levels_detail

// How many values the enumeration has, `None` among them.
inline constexpr std::size_t kLevelValueCount = levels_detail::CountValues();
static_assert(levels_detail::NoValueFrom(kLevelValueCount),
              "Levels: the values run 0, 1, 2 ... without a gap; give a new level the next value");

// How many levels the game has (`None` is no level).
inline constexpr std::size_t kLevelCount = kLevelValueCount - 1;

namespace levels_detail {

constexpr std::array<Levels, kLevelCount> PlayOrder() {
  std::array<Levels, kLevelCount> levels{};
  std::size_t next = 0;
  for (std::size_t value = 0; value < kLevelValueCount; ++value) {
    if (static_cast<Levels>(value) != Levels::None) levels[next++] = static_cast<Levels>(value);
  }
  return levels;
}

constexpr bool NamedByNumber(const std::array<Levels, kLevelCount>& levels) {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!NamedLevel(LevelValueName(levels[i]), i + 1)) return false;
  }
  return true;
}

}  // namespace levels_detail

// The playable levels in play order (None left out).
inline constexpr std::array<Levels, kLevelCount> kAllLevels = levels_detail::PlayOrder();

// The level files, the level select's entries and the analytics names read
// a level's number from its name: the n-th level in play order is "Level"
// followed by n.
static_assert(levels_detail::NamedByNumber(kAllLevels),
              "Levels: the n-th level in play order is named \"Level\" followed by n; a new "
              "level comes after the last one, with the next value and the next number");

// The value's name as text; a number outside the enumeration is written as
// its decimal digits.
std::string LevelName(Levels level);

// The value named `name` exactly, if any.
std::optional<Levels> ParseLevel(std::string_view name);

// The text form used in log lines and labels: the value's name.
std::string toText(Levels level);

}  // namespace game
