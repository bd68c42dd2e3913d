#include "ui/LevelStarsManager.h"

namespace game {

void LevelStarsManager::onFirstFrame() {
  for (const LevelStars& record : levelsStars) record.Light(record.StoredCount());
}

}  // namespace game
