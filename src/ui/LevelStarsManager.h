// Lights the stored stars of every level on the level select screen, once,
// on the screen's first frame (again each time the screen is opened, since it
// dies with the scene). Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "ui/LevelStars.h"

namespace game {

class LevelStarsManager final : public engine::Component {
 public:
  LevelStarsManager() = default;
  LevelStarsManager(const LevelStarsManager&) = default;

  std::vector<LevelStars> levelsStars;  // one record per level shown

 protected:
  void onFirstFrame() override;
};

}  // namespace game
