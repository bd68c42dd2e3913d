#include "core/StoredKeys.h"

#include <deque>
#include <string>

namespace game {

StoredKey StoredKeys::LevelStars(Levels level) {
  // Key names must outlive the StoredKey values that view them.
  static std::deque<std::string> names;
  const std::string name = LevelName(level);
  for (const std::string& known : names) {
    if (known == name) return StoredKey(known, 0);
  }
  names.push_back(name);
  return StoredKey(names.back(), 0);
}

}  // namespace game
