/*
 * Reads a level's saved star count and whitens that many images; a count past the list throws from
 * at().
 */
#include "ui/LevelStars.h"

#include "core/StoredKeys.h"

namespace game {

std::int32_t LevelStars::StoredCount() const {
  return StoredKeys::LevelStars(levelName).Read();
}

void LevelStars::Light(std::int32_t count) const {
  for (std::int32_t j = 0; j < count; ++j) {
    levelStars.at(static_cast<std::size_t>(j))->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

}  // namespace game
