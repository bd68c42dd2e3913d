#include "ui/LevelSelectManager.h"

namespace game {

void LevelSelectManager::SelectLevel(std::int32_t _selectedLevel) {
  if (_selectedLevel == static_cast<std::int32_t>(selectedLevel)) return;
  if (selectedLevel != Levels::None) {
    // A missing entry is a setup error: at() throws for the host to log.
    levelAnimators.at(static_cast<std::size_t>(selectedLevel))->Reverse();
  }
  selectedLevel = static_cast<Levels>(_selectedLevel);
}

}  // namespace game
