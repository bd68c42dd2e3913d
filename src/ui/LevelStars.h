// One level's star images on the level select screen, first star first. A
// plain record held by `LevelStarsManager`; lives as long as its owner.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Levels.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ref.h"

namespace game {

struct LevelStars {
  Levels levelName = Levels::None;
  std::vector<engine::Ref<engine::Image>> levelStars;  // at least three

  // The stars stored for `levelName` (0 when none were ever earned).
  std::int32_t StoredCount() const;
  // Turns the first `count` images opaque white; the rest keep their colour.
  void Light(std::int32_t count) const;
};

}  // namespace game
