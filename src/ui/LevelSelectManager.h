// The level select screen's selection: remembers the level picked last and
// plays "Reverse" on the entry that loses the selection. The entry that gains
// it is animated by its own button. Lives with the level select scene.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Levels.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/LevelSelectLevel.h"

namespace game {

class LevelSelectManager final : public engine::Component {
 public:
  LevelSelectManager() = default;
  LevelSelectManager(const LevelSelectManager&) = default;

  Levels selectedLevel = Levels::None;  // None: no level selected
  // Indexed by the `Levels` value: entry 6 is Level6, entry 5 stands for None.
  std::vector<engine::Ref<LevelSelectLevel>> levelAnimators;

  // Bound to the level buttons, each passing its `Levels` value.
  void SelectLevel(std::int32_t _selectedLevel);
};

}  // namespace game
