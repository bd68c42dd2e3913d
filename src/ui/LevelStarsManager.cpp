#include "ui/LevelStarsManager.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// A level earns at most three stars.
constexpr std::int32_t kMostStars = 3;

}  // namespace

void LevelStarsManager::onFirstFrame() {
  // A stored count outside 0 ... 3 (an old or edited save) shows clamped, so
  // it never keeps the later levels from lighting.
  for (const LevelStars& record : levelsStars) {
    record.Light(std::clamp(record.StoredCount(), std::int32_t{0}, kMostStars));
  }
}

}  // namespace game
