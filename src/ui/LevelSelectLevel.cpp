/*
 * Fires the animator trigger that LevelSelectManager asks for when the selection moves elsewhere.
 */
#include "ui/LevelSelectLevel.h"

namespace game {

void LevelSelectLevel::Reverse() {
  animator->setTrigger("Reverse");
}

}  // namespace game
