// The game's logic inside the character kit: pooled shots, sounds and
// effects, the bullet types, the ammunition count that limits firing and
// reloading, enemy deaths reaching the level controller, the player's death
// opening the death pop-up, the empty gun opening the ammunition pop-up (no
// pop-up opens once the level is won), a rented weapon handed back when it
// runs dry and never drawn again, the player's driver in the
// locator, and the power-ups earned in the menus (the player's speed and gun
// damage, every character's health).
//
// Installed once for each game (`kit::CombatHooks::install`, kept with its
// engine) by the app at start-up; holds no state of its own. Main thread only.
#pragma once

#include <glm/fwd.hpp>  // glm::quat, declared only
#include <glm/vec3.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/MotionEvent.h"
#include "platform/kit/ShotAim.h"

namespace engine {
class TimedRoutine;
}

namespace game {

class LevelHooks : public kit::CombatHooks {
 public:
  LevelHooks() = default;
  ~LevelHooks() override = default;

  void driverCreated(kit::CharacterDriver& driver) override;
  void vitalityFirstFrame(kit::CharacterVitality& vitality) override;
  void firearmFirstFrame(kit::Firearm& gun) override;
  // Every gun but a player's rented weapon with no shots left: that one is
  // on its way back, and never comes to hand again.
  bool mayDraw(const kit::CharacterDriver& driver, const kit::Firearm& gun) override;

  // While the gun's ammunition count holds a shot.
  bool mayShoot(const kit::Firearm& gun) override;
  void shoot(kit::Firearm& gun, const kit::ShotAim& aim) override;
  void reload(kit::Firearm& gun) override;
  void firearmLateFrame(kit::Firearm& gun) override;

  void projectileActivated(kit::ProjectileMover& projectile) override;
  void projectileArrived(kit::ProjectileMover& projectile) override;

  void died(kit::CharacterVitality& vitality) override;

  void motionEffectsCreated(kit::MotionEffects& effects) override;
  void motionEffect(kit::MotionEffects& effects, kit::MotionEvent event) override;
  void motionSoundsFirstFrame(kit::MotionSounds& sounds) override;
  void motionSound(kit::MotionSounds& sounds, kit::MotionEvent event) override;
  void firearmEffectsFirstFrame(kit::FirearmEffects& effects) override;
  engine::TimedRoutine firearmEffect(kit::FirearmEffects& effects, kit::FirearmEffect kind,
                                     float delay, glm::vec3 position, glm::quat rotation) override;

  // Seconds a landing, and a hit, block the next one.
  static constexpr float kLandingWait = 0.4f;
  static constexpr float kHitWait = 0.5f;

 protected:
  // Character set-up that follows the locator registration of a driver, and
  // the lookups at a health component's first frame: the speed and extra
  // damage power-ups on the player, the extra health on every character.
  virtual void characterCreated(kit::CharacterDriver& driver);
  virtual void vitalityReady(kit::CharacterVitality& vitality);

 private:
  // Where a pooled copy appears for a motion event: at `at`, activated.
  static void ShowAt(const engine::Ref<engine::GameObject>& copy, const glm::vec3& at);
};

}  // namespace game
