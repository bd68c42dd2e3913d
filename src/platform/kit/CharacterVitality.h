// A character's health. Takes hits while its damage intake is on, reports
// its death to the game's `died` hook on every hit that leaves it at 0 or
// below, and can be made invulnerable for a while. The game's
// `vitalityFirstFrame` hook runs at its first frame.
// Lives as long as its character. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineId.h"
#include "platform/kit/HitRecord.h"
#include "platform/kit/MotionEvent.h"

namespace engine {
class TimedRoutine;
}

namespace kit {

class CharacterVitality final : public engine::Component {
 public:
  CharacterVitality() = default;
  CharacterVitality(const CharacterVitality&) = default;

  float health = 100.0f;
  float maxHealth = 100.0f;
  bool isDead = false;
  bool takesDamage = true;  // false: hits do no damage
  // Game references the hooks keep here (its interface root, its level controller).
  engine::Ref<engine::Component> uiRoot;
  engine::Ref<engine::Component> levelController;

  // Whether the character's driver is the player's.
  bool isPlayer() const;

  // Applies a hit: nothing while dead or not taking damage; otherwise the
  // damage, the hit effect and sound, and the death report at 0 or below.
  void takeHit(const HitRecord& hit);

  // Starts a routine that waits `seconds` of game time and then switches
  // damage intake back on (unless it is held off). The caller switches it
  // off first.
  void makeInvincible(float seconds);
  // Whether a timed invincibility is running.
  bool invincible() const { return invincibility_ != 0; }

  // Holds the damage intake off while `held`, whatever an invincibility's end
  // does (the game's pause); letting go switches it back on unless an
  // invincibility is still running.
  void holdDamageIntake(bool held);
  bool damageIntakeHeld() const { return damageHeld_; }

  // Delivers a hit to whatever character `struck` belongs to (itself or an
  // ancestor carrying a CharacterVitality); does nothing for anything else.
  static void deliver(engine::GameObject& struck, const HitRecord& hit);

 protected:
  void onFirstFrame() override;
  // An inactive object's routines end: so does its invincibility.
  void onDisabled() override;

 private:
  engine::TimedRoutine Invincibility(float seconds);
  // Raises a motion event on the character's effects and sounds.
  void raise(MotionEvent event);
  // Whether the character's driver is there and alive.
  bool characterAlive() const;

  bool deathRaised_ = false;  // the death event was raised for the current life
  bool deadSeen_ = false;     // the dead flag was set after that death
  engine::RoutineId invincibility_ = 0;
  bool damageHeld_ = false;
};

}  // namespace kit
