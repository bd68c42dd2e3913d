// A character's motor: the player or an enemy. Moves the character's body by
// its input (the player's TouchInputDriver, an enemy's EnemyBrain), turns it
// to its aim, holds its ordered weapon list and the weapon in hand.
//
// Weapon numbers: 0 is no weapon in hand, n selects slot n − 1. A requested
// number is clamped to 0 … number of slots; a slot without a gun, or with one
// the game's `mayDraw` hook refuses, is never switched to. The change is
// carried out over the following frames (`weaponSwitchSeconds`): the old gun
// is stowed (its holster shown), then the new gun is drawn. A switch called
// off (the weapon in hand asked for again) or turned to another weapon puts
// the hand back at once: the gun in hand shown, the weapon given up on
// stowed. The game's `driverCreated` hook runs at creation. Lives as long as
// its character. Main thread only.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/kit/WeaponSlot.h"

namespace kit {

class Firearm;

class CharacterDriver final : public engine::Component {
 public:
  CharacterDriver() = default;
  CharacterDriver(const CharacterDriver&) = default;

  bool isPlayer = false;
  bool isAlive = true;
  float moveSpeed = 4.0f;    // world units per second
  float turnSpeed = 540.0f;  // degrees per second
  float weaponSwitchSeconds = 0.25f;
  int grenades = 0;  // grenades carried (the grenade power-up)
  std::vector<WeaponSlot> weapons;

  // Whether `object` belongs to a fallen character: it or an ancestor carries
  // a driver that is not alive. Shots and sight lines go through such bodies.
  static bool IsFallenBody(const engine::GameObject& object);

  // The weapon number in hand (0: none).
  int currentWeapon() const { return currentWeapon_; }
  // Asks for weapon number `number`; see the opening comment. A refused
  // number leaves the weapon in hand, and any switch under way, as they are.
  void selectWeapon(int number);
  // The weapon number being switched to, or the current one.
  int requestedWeapon() const { return requestedWeapon_; }
  // The gun in hand, or an empty Ref.
  engine::Ref<Firearm> gunInHand() const;

  // Movement wish on the ground plane (x right, y forward), length ≤ 1.
  void setMoveInput(glm::vec2 move) { moveInput_ = move; }
  glm::vec2 moveInput() const { return moveInput_; }
  // Where the character aims, a direction on the ground plane.
  void setAimDirection(glm::vec3 direction) { aimDirection_ = direction; }
  glm::vec3 aimDirection() const { return aimDirection_; }
  // Whether the character holds the trigger of the gun in hand.
  void setTriggerHeld(bool held) { triggerHeld_ = held; }
  bool triggerHeld() const { return triggerHeld_; }

 protected:
  void onCreated() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onDisabled() override;

 private:
  // Sets this driver as the owner of every gun in the weapon list.
  void claimGuns();
  // Whether weapon number `number` (1 … number of slots) may come to hand.
  bool mayDraw(int number) const;
  // Stows the gun in hand and draws the requested one.
  void finishSwitch();
  // Shows weapon number `number` in hand and hides its holster, or the other
  // way round; no slot of that number, nothing.
  void showInHand(int number, bool inHand);
  // Turns the character's yaw toward a ground-plane direction at `turnSpeed`.
  void turn(glm::vec3 toward, float dt);

  int currentWeapon_ = 0;
  int requestedWeapon_ = 0;
  float switchTimer_ = 0.0f;
  glm::vec2 moveInput_{0.0f};
  glm::vec3 aimDirection_{0.0f, 0.0f, 1.0f};
  bool triggerHeld_ = false;
  float stepDistance_ = 0.0f;  // distance walked since the last footstep
};

}  // namespace kit
