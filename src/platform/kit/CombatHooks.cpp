/*
 * Chooses which hooks answer the kit's calls, the set installed for the current engine or a shared
 * plain one, and supplies the plain combat rules. A shot spends ammunition, becomes a hit record
 * and goes to the struck character's vitality, whose death report comes back here. Several of the
 * plain hooks do nothing.
 */
#include "platform/kit/CombatHooks.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/engine/Collider.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/WorldLocal.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/HitRecord.h"
#include "platform/kit/ProjectileMover.h"

namespace kit {

namespace {

// The game's hooks (one per engine); the plain ones, which hold no state,
// while none are installed.
std::shared_ptr<CombatHooks>& installedHooks() {
  static engine::WorldLocal<std::shared_ptr<CombatHooks>> hooks;
  return hooks.get();
}

CombatHooks& plainHooks() {
  static CombatHooks hooks;
  return hooks;
}

}  // namespace

CombatHooks& CombatHooks::current() {
  const std::shared_ptr<CombatHooks>& hooks = installedHooks();
  // The plain reference does not keep installed hooks alive, so it should not be held across an
  // install.
  return hooks ? *hooks : plainHooks();
}

void CombatHooks::install(std::shared_ptr<CombatHooks> hooks) {
  // Installing null brings the plain hooks back.
  installedHooks() = std::move(hooks);
}

void CombatHooks::driverCreated(CharacterDriver&) {}

void CombatHooks::vitalityFirstFrame(CharacterVitality&) {}

void CombatHooks::firearmFirstFrame(Firearm&) {}

bool CombatHooks::mayDraw(const CharacterDriver&, const Firearm&) {
  return true;
}

bool CombatHooks::mayShoot(const Firearm& gun) {
  return gun.clip > 0;
}

void CombatHooks::shoot(Firearm& gun, const ShotAim& aim) {
  // The total includes the rounds in the clip, so both drop by one. Nothing is checked here;
  // asking mayShoot first keeps the clip from going below zero.
  gun.clip -= 1;
  gun.ammoCount -= 1;
  gun.mayReload = true;
  // A miss ends here, with its round already spent.
  if (!aim.hit || !aim.hit->collider) return;
  engine::GameObject& struck = aim.hit->collider->gameObject();
  HitRecord hit;
  hit.point = aim.hit->point;
  // Points back along the shot, not along the surface that was struck.
  hit.normal = -aim.direction;
  hit.damage = gun.damage;
  if (engine::Ref<CharacterDriver> owner = gun.owner()) hit.attacker = owner->gameObject();
  hit.struck = struck;
  CharacterVitality::deliver(struck, hit);
}

void CombatHooks::reload(Firearm& gun) {
  // A shot sets mayReload and a reload clears it, so a second reload without a shot between does
  // nothing.
  if (gun.ammoCount < 1 || !gun.mayReload) return;
  gun.mayReload = false;
  // Nothing is taken from the total: with a clip size of 10, a total of 29 gives 10 and a total of
  // 4 gives 4.
  gun.clip = std::min(gun.clipSize, gun.ammoCount);
}

void CombatHooks::firearmLateFrame(Firearm&) {}

void CombatHooks::projectileActivated(ProjectileMover& projectile) {
  // Arrival only deactivates the projectile, so a reused one must start again from zero distance.
  projectile.travelled = 0.0f;
}

void CombatHooks::projectileArrived(ProjectileMover& projectile) {
  if (projectile.target) CharacterVitality::deliver(*projectile.target, projectile.hit);
  projectile.gameObject().setActive(false);
}

void CombatHooks::died(CharacterVitality& vitality) {
  // With this flag set, takeHit ignores further hits until something clears it.
  vitality.isDead = true;
}

void CombatHooks::motionEffectsCreated(MotionEffects&) {}

void CombatHooks::motionEffect(MotionEffects&, MotionEvent) {}

void CombatHooks::motionSoundsFirstFrame(MotionSounds&) {}

void CombatHooks::motionSound(MotionSounds&, MotionEvent) {}

void CombatHooks::firearmEffectsFirstFrame(FirearmEffects&) {}

// The plain kit shows no muzzle effect and ejects no shell: an empty routine,
// which the gun's effects component does not start.
engine::TimedRoutine CombatHooks::firearmEffect(FirearmEffects&, FirearmEffect, float, glm::vec3,
                                                glm::quat) {
  return {};
}

}  // namespace kit
