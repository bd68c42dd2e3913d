// The twelve levels of the game. `None` (5) sits between Level5 and Level6 and
// marks "no level selected" on the level select screen; the values index the
// screen's per-level list. A value's name ("Level1" … "Level12", "None") is
// the stored key of that level's star record.
#pragma once

#include <array>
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

// The twelve playable levels in play order (None left out).
inline constexpr std::array<Levels, 12> kAllLevels = {
    Levels::Level1, Levels::Level2,  Levels::Level3,  Levels::Level4,
    Levels::Level5, Levels::Level6,  Levels::Level7,  Levels::Level8,
    Levels::Level9, Levels::Level10, Levels::Level11, Levels::Level12};

// The value's name as text; a number outside the enumeration is written as
// its decimal digits.
std::string LevelName(Levels level);

// The value named `name` exactly, if any.
std::optional<Levels> ParseLevel(std::string_view name);

// The text form used in log lines and labels: the value's name.
std::string toText(Levels level);

}  // namespace game
