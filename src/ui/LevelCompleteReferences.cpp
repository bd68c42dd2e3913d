/*
 * Switches star objects on from the front of the list; an amount above its size throws after
 * lighting them all.
 */
#include "ui/LevelCompleteReferences.h"

namespace game {

void LevelCompleteReferences::EnableStars(std::int32_t amount) {
  for (std::int32_t i = 0; i < amount; ++i) stars.at(static_cast<std::size_t>(i))->setActive(true);
}

void LevelCompleteReferences::HideStars() {
  for (const engine::Ref<engine::GameObject>& star : stars) star->setActive(false);
}

}  // namespace game
