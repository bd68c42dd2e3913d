// The layouts of the levels that have content so far.
#pragma once

#include <optional>

#include "app/content/LevelLayout.h"

namespace game {

class LevelLayouts {
 public:
  // The layout of `level`, or none when that level has no content yet.
  static std::optional<LevelLayout> For(Levels level);
};

}  // namespace game
