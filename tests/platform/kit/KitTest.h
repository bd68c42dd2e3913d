// Shared pieces of the character kit's tests: combat hooks that write down
// every call (and still do the kit's plain behaviour unless told otherwise),
// and a fixture that installs them and builds characters and guns.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/TimedRoutine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/FirearmEffects.h"
#include "platform/kit/MotionEffects.h"
#include "platform/kit/MotionSounds.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/kit/ProjectileMover.h"
#include "platform/kit/SphereCollider.h"
#include "support/EngineTest.h"

namespace kit_testing {

inline const char* eventName(kit::MotionEvent event) {
  switch (event) {
    case kit::MotionEvent::Landing:
      return "Landing";
    case kit::MotionEvent::Hit:
      return "Hit";
    case kit::MotionEvent::Footstep:
      return "Footstep";
    case kit::MotionEvent::Death:
      return "Death";
    case kit::MotionEvent::Jump:
      return "Jump";
  }
  return "?";
}

// Writes "<hook> <object name>" for every call, e.g. "died Grunt".
class RecordingHooks : public kit::CombatHooks {
 public:
  std::vector<std::string> calls;
  std::vector<kit::ShotAim> aims;        // every shot handed to `shoot`
  bool plainDeath = true;                // false: the dead flag is never set
  bool allowShots = true;                // what `mayShoot` answers when the plain rule allows
  bool plainArrival = true;              // false: an arrived projectile stays active
  bool showEffects = true;               // false: no routine for muzzle effects and shells
  engine::Ref<kit::Firearm> undrawable;  // the one gun `mayDraw` refuses

  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  void driverCreated(kit::CharacterDriver& driver) override { note("driverCreated", driver); }
  void vitalityFirstFrame(kit::CharacterVitality& vitality) override {
    note("vitalityFirstFrame", vitality);
  }
  void firearmFirstFrame(kit::Firearm& gun) override { note("firearmFirstFrame", gun); }
  bool mayDraw(const kit::CharacterDriver&, const kit::Firearm& gun) override {
    return !undrawable.refersTo(gun);
  }
  bool mayShoot(const kit::Firearm& gun) override {
    return allowShots && CombatHooks::mayShoot(gun);
  }
  void shoot(kit::Firearm& gun, const kit::ShotAim& aim) override {
    note("shoot", gun);
    aims.push_back(aim);
    CombatHooks::shoot(gun, aim);
  }
  void reload(kit::Firearm& gun) override {
    note("reload", gun);
    CombatHooks::reload(gun);
  }
  void firearmLateFrame(kit::Firearm& gun) override { note("lateFrame", gun); }
  void projectileActivated(kit::ProjectileMover& projectile) override {
    note("activated", projectile);
    CombatHooks::projectileActivated(projectile);
  }
  void projectileArrived(kit::ProjectileMover& projectile) override {
    note("arrived", projectile);
    if (plainArrival) {
      CombatHooks::projectileArrived(projectile);
    } else if (projectile.target) {
      kit::CharacterVitality::deliver(*projectile.target, projectile.hit);
    }
  }
  void died(kit::CharacterVitality& vitality) override {
    note("died", vitality);
    if (plainDeath) CombatHooks::died(vitality);
  }
  void motionEffectsCreated(kit::MotionEffects& effects) override {
    note("effectsCreated", effects);
  }
  void motionEffect(kit::MotionEffects& effects, kit::MotionEvent event) override {
    note(std::string("effect ") + eventName(event), effects);
  }
  void motionSoundsFirstFrame(kit::MotionSounds& sounds) override {
    note("soundsFirstFrame", sounds);
  }
  void motionSound(kit::MotionSounds& sounds, kit::MotionEvent event) override {
    note(std::string("sound ") + eventName(event), sounds);
  }
  void firearmEffectsFirstFrame(kit::FirearmEffects& effects) override {
    note("gunEffectsFirstFrame", effects);
  }
  engine::TimedRoutine firearmEffect(kit::FirearmEffects& effects, kit::FirearmEffect kind,
                                     float delay, glm::vec3 position, glm::quat) override {
    const std::string what = kind == kit::FirearmEffect::Muzzle ? "muzzle" : "shell";
    note(what + " asked", effects);
    effectPositions.push_back(position);
    if (!showEffects) return {};
    return ShowAfter(this, what + " shown " + effects.name(), delay);
  }

  std::vector<glm::vec3> effectPositions;

 private:
  static engine::TimedRoutine ShowAfter(RecordingHooks* hooks, std::string call, float delay) {
    co_await engine::WaitSeconds{delay};
    hooks->calls.push_back(std::move(call));
  }

  void note(const std::string& hook, const engine::Component& on) {
    calls.push_back(hook + " " + on.name());
  }
};

struct Character {
  engine::Ref<engine::GameObject> object;
  engine::Ref<kit::CharacterDriver> driver;
  engine::Ref<kit::CharacterVitality> vitality;
  engine::Ref<kit::CombatActor> actor;
};

class KitTest : public testing_support::EngineTest {
 protected:
  KitTest() { kit::CombatHooks::install(hooks); }
  void TearDown() override { kit::CombatHooks::install(nullptr); }

  // A character with a driver, health, an actor and a body for rays.
  Character character(const std::string& name, glm::vec3 position, bool isPlayer) {
    Character c;
    c.object = make(name);
    c.object->transform().setPosition(position);
    c.driver = c.object->addComponent<kit::CharacterDriver>();
    c.driver->isPlayer = isPlayer;
    c.vitality = c.object->addComponent<kit::CharacterVitality>();
    c.actor = c.object->addComponent<kit::CombatActor>();
    c.object->addComponent<kit::SphereCollider>();
    return c;
  }

  // A gun on a child object of the character, appended to its weapon list.
  engine::Ref<kit::Firearm> giveGun(Character& c, const std::string& name) {
    auto object = make(name, c.object.tryGet());
    object->transform().setLocalPosition({0.0f, 1.2f, 0.0f});
    auto gun = object->addComponent<kit::Firearm>();
    gun->spreadDegrees = 0.0f;
    gun->recoilDegrees = 0.0f;
    kit::WeaponSlot slot;
    slot.weaponObject = object;
    c.driver->weapons.push_back(slot);
    return gun;
  }

  // Selects a weapon number and lets the switch finish.
  void draw(Character& c, int number) {
    c.driver->selectWeapon(number);
    host->runFor(c.driver->weaponSwitchSeconds + 0.05);
  }

  std::shared_ptr<RecordingHooks> hooks = std::make_shared<RecordingHooks>();
};

}  // namespace kit_testing
