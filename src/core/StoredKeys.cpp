#include "core/StoredKeys.h"

#include <deque>
#include <mutex>
#include <string>

namespace game {

StoredKey StoredKeys::LevelStars(Levels level) {
  // Key names must outlive the StoredKey values that view them: they are
  // kept for the process, shared by every game in it (only ever added to,
  // under a lock, since games on other threads may ask at the same time).
  static std::mutex mutex;
  static std::deque<std::string> names;
  const std::string name = LevelName(level);
  const std::lock_guard lock(mutex);
  for (const std::string& known : names) {
    if (known == name) return StoredKey(known, 0);
  }
  names.push_back(name);
  return StoredKey(names.back(), 0);
}

}  // namespace game
