// Builds a level scene from its layout: the level controller with the enemy
// container, the object pools with their templates, the radar, the player
// with the whole weapon loadout (three pistols, three rifles with holsters,
// three special weapons), the enemies, pickups and walls. Called from a scene
// factory on the main thread.
#pragma once

#include "game/content/LevelLayout.h"
#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class LevelContent {
 public:
  // How far the default pistol and rifle every player carries shoot, in
  // metres (the level file reader keeps every enemy within their reach).
  static constexpr float kPistolRange = 40.0f;
  static constexpr float kRifleRange = 50.0f;

  static void Build(engine::Engine& engine, const LevelLayout& layout);

  // The pieces, for tests that build a level their own way.
  static engine::Ref<engine::GameObject> BuildPools(engine::Engine& engine,
                                                    const LevelLayout::PoolAmounts& amounts = {});
  static engine::Ref<engine::GameObject> BuildPlayer(engine::Engine& engine,
                                                     const LevelLayout& layout);
  static engine::Ref<engine::GameObject> BuildEnemy(engine::Engine& engine,
                                                    engine::GameObject& container,
                                                    const LevelLayout::Enemy& enemy, int number);
};

}  // namespace game
