// A stand-in for the player in headless runs: each frame, before the engine's
// tick, it aims the player's controls at the nearest living enemy, holds the
// trigger while one is alive, and reaches for its pistol or rifle when the
// gun in hand has run dry. It stands where the level put it. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"

namespace game {

class HeadlessBot {
 public:
  // Sets the input for the coming frame; does nothing without a player.
  void Steer(engine::Engine& engine);

  // How often it reached for another weapon.
  int weaponSwitches() const { return weaponSwitches_; }

  // The nearest living character that is not the player, or an empty Ref.
  static engine::Ref<engine::GameObject> NearestEnemy(const glm::vec3& from);
  // Turns the player's aim stick from `from` towards `to` on the ground
  // plane (left as it is when the two stand on one spot).
  static void AimAt(engine::Input& input, const glm::vec3& from, const glm::vec3& to);

 private:
  int weaponSwitches_ = 0;
  bool switchPressed_ = false;
};

}  // namespace game
