// The points inside the kit where the game places its own logic.
//
// The kit calls the installed hooks at each moment below; the base class
// holds the kit's own plain behaviour, so a game overrides only the moments
// it cares about. Each game installs its hooks once at start-up (tests install
// their own); they belong to that game's engine (`engine::WorldLocal`). The kit never includes game
// code: what the game keeps on kit components (its pool manager, interface root, level controller)
// is held as `Ref<engine::Component>` members that the game's hooks fill and read. Main thread
// only.
#pragma once

#include <memory>

#include <glm/fwd.hpp>  // glm::quat, declared only
#include <glm/vec3.hpp>

#include "platform/kit/MotionEvent.h"
#include "platform/kit/ShotAim.h"

namespace engine {
class TimedRoutine;
}

namespace kit {

class CharacterDriver;
class CharacterVitality;
class Firearm;
class FirearmEffects;
class MotionEffects;
class MotionSounds;
class ProjectileMover;

class CombatHooks {
 public:
  virtual ~CombatHooks() = default;

  // The installed hooks, or the kit's plain ones when none are installed.
  static CombatHooks& current();
  // Installs `hooks` for the game running on this thread; null puts the kit's
  // plain ones back.
  static void install(std::shared_ptr<CombatHooks> hooks);

  // A character's driver was created (its onCreated).
  virtual void driverCreated(CharacterDriver& driver);
  // A character's health had its first frame.
  virtual void vitalityFirstFrame(CharacterVitality& vitality);
  // A gun had its first frame.
  virtual void firearmFirstFrame(Firearm& gun);

  // Whether `driver` may draw `gun`, asked when its weapon number is
  // selected; a refused number is not switched to. Plain kit: always.
  virtual bool mayDraw(const CharacterDriver& driver, const Firearm& gun);

  // Whether the gun may fire now (checked before the kit announces a shot
  // and applies recoil). Plain kit: while the clip holds a shot.
  virtual bool mayShoot(const Firearm& gun);
  // The shot itself, after the announcement and recoil. Plain kit: one shot
  // from the clip and the ammunition count, the struck collider hit at once.
  virtual void shoot(Firearm& gun, const ShotAim& aim);
  // A reload request. Plain kit: the clip is filled from the ammunition count.
  virtual void reload(Firearm& gun);
  // After the kit's own late-frame work on an active gun.
  virtual void firearmLateFrame(Firearm& gun);

  // A fired projectile became active. Plain kit: its travelled distance is 0.
  virtual void projectileActivated(ProjectileMover& projectile);
  // A projectile has flown its distance. Plain kit: it delivers its hit to its
  // target, if it has one, and deactivates its object.
  virtual void projectileArrived(ProjectileMover& projectile);

  // A character's health fell to 0 or below (reported on every such hit).
  // Plain kit: the dead flag is set.
  virtual void died(CharacterVitality& vitality);

  virtual void motionEffectsCreated(MotionEffects& effects);
  virtual void motionEffect(MotionEffects& effects, MotionEvent event);
  virtual void motionSoundsFirstFrame(MotionSounds& sounds);
  virtual void motionSound(MotionSounds& sounds, MotionEvent event);
  virtual void firearmEffectsFirstFrame(FirearmEffects& effects);
  // The routine that shows a muzzle effect or ejects a shell after `delay`
  // seconds at a place; started on the FirearmEffects component. Plain kit:
  // shows nothing.
  virtual engine::TimedRoutine firearmEffect(FirearmEffects& effects, FirearmEffect kind,
                                             float delay, glm::vec3 position, glm::quat rotation);
};

}  // namespace kit
