// The level-complete panel's stars: lights the stars earned in the run just
// finished. Lives with the panel in the interface root, for the whole
// process. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class LevelCompleteReferences final : public engine::Component {
 public:
  LevelCompleteReferences() = default;
  LevelCompleteReferences(const LevelCompleteReferences&) = default;

  std::vector<engine::Ref<engine::GameObject>> stars;  // first, second, third star

  // Shows the first `amount` stars; hides none.
  void EnableStars(std::int32_t amount);
  // Hides every star (a new level is under way).
  void HideStars();
};

}  // namespace game
