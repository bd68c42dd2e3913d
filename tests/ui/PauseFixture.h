// Pieces of a level for the pause and back-key tests: the level fixture's
// interface root and radar, a level controller with two enemies under its
// container, and the player character, whose driver the game's hooks register
// in the locator.
#pragma once

#include <vector>

#include "level/GameManager.h"
#include "level/LevelFixture.h"
#include "platform/engine/Animator.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Rigidbody.h"

namespace ui_testing {

using engine::GameObject;
using engine::Ref;

struct LevelPieces {
  level_testing::InterfaceRig ui;
  engine::Ref<game::GameManager> controller;
  engine::Ref<kit::CharacterVitality> player;
  std::vector<engine::Ref<engine::GameObject>> enemies;
};

class PauseFixture : public level_testing::LevelFixture {
 protected:
  // To be called inside a scene's content.
  LevelPieces makeLevelPieces() {
    LevelPieces pieces;
    pieces.ui = makeInterface();
    makeRadar();
    engine::Ref<engine::GameObject> container = make("Enemies");
    for (const char* name : {"EnemyA", "EnemyB"}) {
      pieces.enemies.push_back(makeCharacter(name, false, {}, &*container));
    }
    pieces.controller = make("Level")->addComponent<game::GameManager>();
    pieces.controller->enemyContainer = container;
    engine::Ref<engine::GameObject> player = makeCharacter("Player", true);
    makeLoadout(player);
    pieces.player = player->getComponent<kit::CharacterVitality>();
    return pieces;
  }

  void pressBack() {
    host->input().pressBackKey();
    host->tick();
  }

  // Each enemy frozen (driver off, body kinematic, animator off) or each free.
  static bool allFrozen(const LevelPieces& pieces, bool frozen) {
    for (const engine::Ref<engine::GameObject>& enemy : pieces.enemies) {
      if (enemy->getComponent<kit::CharacterDriver>()->enabled() == frozen) return false;
      if (enemy->getComponent<kit::Rigidbody>()->isKinematic() != frozen) return false;
      if (enemy->getComponent<engine::Animator>()->enabled() == frozen) return false;
    }
    return true;
  }
};

}  // namespace ui_testing
