/*
 * Turns the panels' active flags into one pause state for the level and the player. Show and Hide
 * set a flag first and call Apply second, because Apply asks Held, which reads the flags live. The
 * list only remembers which panels count, so a hidden one may stay in it.
 */
#include "level/LevelPause.h"

#include <algorithm>

#include "core/Locator.h"
#include "level/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldLocal.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"

namespace game {

std::vector<engine::Ref<engine::GameObject>>& LevelPause::Holders() {
  static engine::WorldLocal<std::vector<engine::Ref<engine::GameObject>>> holders;
  return holders.get();
}

void LevelPause::Show(engine::GameObject& panel) {
  std::vector<engine::Ref<engine::GameObject>>& holders = Holders();
  // Destroyed panels leave the list only here; Held just skips them.
  std::erase_if(holders, [](const engine::Ref<engine::GameObject>& held) { return !held; });
  const engine::Ref<engine::GameObject> ref(panel);
  if (std::find(holders.begin(), holders.end(), ref) == holders.end()) holders.push_back(ref);
  panel.setActive(true);
  Apply();
}

void LevelPause::Hide(engine::GameObject& panel) {
  panel.setActive(false);
  Apply();
}

bool LevelPause::Held() {
  return std::any_of(Holders().begin(), Holders().end(),
                     [](const engine::Ref<engine::GameObject>& panel) {
                       // A panel under an inactive parent does not hold, even when its own flag is
                       // set.
                       return panel && panel->activeInHierarchy();
                     });
}

void LevelPause::Apply() {
  const bool held = Held();
  if (engine::Ref<GameManager> level = Locator::Get<GameManager>()) {
    // Acts only on a change: a second panel opening finds the timer already paused and does not
    // pause the bodies again.
    if (level->PauseTimer() != held) {
      if (held) {
        level->PauseRigidBodies();
        // The player may leave the game from here: a good moment to make
        // the save safe on the disk.
        level->engine().store().flushSoon();
      } else {
        level->UnpauseRigidBodies();
      }
      level->SetPauseTimer(held);
    }
  }
  if (engine::Ref<kit::CharacterDriver> driver = Locator::Get<kit::CharacterDriver>()) {
    if (auto vitality = driver->getComponent<kit::CharacterVitality>()) {
      if (held || vitality->damageIntakeHeld()) vitality->holdDamageIntake(held);
    }
  }
}

}  // namespace game
