// A stand-in for the player in headless runs. Each frame, before the
// engine's tick, it sets the player's controls as a person would: it turns
// the aim stick towards the nearest living enemy and holds the trigger while
// one is alive, reloads a clip running low when no enemy is close, reaches for its pistol or
// rifle when the gun in hand has run dry, and walks with the move stick when
// it has somewhere to go (and, when told to, to a health pickup when hurt).
// Its stance lets the demo take other roads a person takes: emptying the gun
// into the ground, or holding fire. Main thread only.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"

namespace engine {
class Engine;
}

namespace kit {
class CharacterDriver;
}

namespace game {

class HeadlessBot {
 public:
  enum class Stance {
    Fight,     // aim at the nearest enemy, fire, switch guns when one runs dry
    Spray,     // fire the gun in hand away from the enemies until it is empty
    HoldFire,  // no shot: close in on the nearest enemy and let it shoot
  };

  // Sets the input for the coming frame; releases every control without a
  // living player.
  void Steer(engine::Engine& engine);

  void setStance(Stance stance) { stance_ = stance; }
  Stance stance() const { return stance_; }
  // Walks towards `target` on the ground plane until within `arrival` of it
  // (then stands); nullopt stands still where the bot is.
  void walkTo(std::optional<glm::vec3> target, float arrival = 0.5f);
  bool walking() const { return target_.has_value(); }
  // Below this share of its health the bot walks to the nearest health
  // pickup while it fights; 0 (the balance runs' bot) never does.
  void fetchHealthBelow(float share) { fetchHealthBelow_ = share; }

  // How often it reloaded, and how many pickups it went for.
  int reloads() const { return reloads_; }
  int pickupsSought() const { return pickupsSought_; }

  // How often it reached for another weapon.
  int weaponSwitches() const { return weaponSwitches_; }

  // The nearest living character that is not the player, or an empty Ref.
  static engine::Ref<engine::GameObject> NearestEnemy(const glm::vec3& from);
  // Turns the player's aim stick from `from` towards `to` on the ground
  // plane (left as it is when the two stand on one spot).
  static void AimAt(engine::Input& input, const glm::vec3& from, const glm::vec3& to);
  // Pushes the move stick fully from `from` towards `to` on the ground plane;
  // releases it when the two stand within `arrival` of each other. Returns
  // whether it is still pushed.
  static bool WalkTowards(engine::Input& input, const glm::vec3& from, const glm::vec3& to,
                          float arrival);

 private:
  void Release(engine::Input& input);
  // Presses the weapon key of the pistol or rifle that still has shots when
  // the gun in hand is empty.
  void ReachForLoadedGun(engine::Input& input, const kit::CharacterDriver& player);
  // Presses the reload key when the clip is down to a quarter, more shots
  // are carried and the nearest enemy is `enemyDistance` away, far enough.
  void ReloadWhenLow(engine::Input& input, const kit::CharacterDriver& player, float enemyDistance);
  // Sets off to the nearest health pickup when hurt enough.
  void SeekHealth(const glm::vec3& at, float health, float maxHealth);

  Stance stance_ = Stance::Fight;
  std::optional<glm::vec3> target_;
  float arrival_ = 0.5f;
  float fetchHealthBelow_ = 0.0f;
  int weaponSwitches_ = 0;
  int reloads_ = 0;
  int pickupsSought_ = 0;
  bool switchPressed_ = false;
  bool reloadPressed_ = false;
  bool noHealthLeft_ = false;  // every health pickup of the level is taken
};

}  // namespace game
