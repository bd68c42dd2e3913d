/*
 * Each frame fades recoil and cooldown, advances a running reload, and only then tries a shot. A
 * shot must pass the trigger, timer and clip checks and the mayShoot hook before its aim is built,
 * its effects start and the shoot hook receives it. Nothing here changes the clip or ammunition
 * count; that is left to the hooks.
 */
#include "platform/kit/Firearm.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/FirearmEffects.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/kit/ShotAim.h"

namespace kit {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Recoil fades by this factor per second (e^−6: to a quarter in ~0.23 s).
constexpr float kRecoilRecoveryRate = 6.0f;
// A cooldown below this counts as over (frame times add up with rounding errors).
constexpr float kCooldownDone = 1e-5f;

}  // namespace

glm::vec3 Firearm::muzzlePosition() const {
  if (engine::Ref<engine::GameObject> muzzle = gameObject().findChild("Muzzle")) {
    return muzzle->transform().position();
  }
  return transform().position();
}

void Firearm::requestReload() {
  if (reloading() || clip >= clipSize) return;
  // A positive timer is what marks a reload as running, so the small floor lets a reloadSeconds of
  // 0 still start one and reach the hook.
  reloadTimer_ = std::max(reloadSeconds, 1e-6f);
}

void Firearm::onFirstFrame() {
  CombatHooks::current().firearmFirstFrame(*this);
}

void Firearm::onFrame() {
  const float dt = engine().time().deltaTime();
  // Exponential decay makes the fade independent of frame rate: two 0.05 s frames equal one of 0.1
  // s.
  recoil_ *= std::exp(-kRecoilRecoveryRate * dt);
  if (cooldown_ > 0.0f) cooldown_ -= dt;

  if (reloading()) {
    reloadTimer_ -= dt;
    if (reloadTimer_ <= 0.0f) {
      // Cleared before the hook, so reloading() is already false inside it and the gun can fire
      // later this frame.
      reloadTimer_ = 0.0f;
      CombatHooks::current().reload(*this);
    }
  }

  // The order matters: tryFire() dereferences the owner unchecked, relying on readyInHand() having
  // found one.
  const bool fired = readyInHand() && tryFire();
  // An idle gun banks no time: the next shot is due a full interval after the
  // last one at the earliest, never earlier.
  if (!fired && cooldown_ < 0.0f) cooldown_ = 0.0f;
}

void Firearm::onLateFrame() {
  CombatHooks::current().firearmLateFrame(*this);
}

void Firearm::onDisabled() {
  // A gun put away stops reloading.
  reloadTimer_ = 0.0f;
}

bool Firearm::readyInHand() const {
  const CharacterDriver* holder = owner_.tryGet();
  if (holder == nullptr || !holder->isAlive || !holder->isActiveAndEnabled()) return false;
  return holder->gunInHand().refersTo(*this);
}

bool Firearm::tryFire() {
  const CharacterDriver& holder = *owner_;
  if (!holder.triggerHeld()) return false;
  if (clip <= 0 && ammoCount > 0) requestReload();
  if (fireRate <= 0.0f || cooldown_ > kCooldownDone || reloading() || clip <= 0) return false;
  CombatHooks& hooks = CombatHooks::current();
  if (!hooks.mayShoot(*this)) return false;

  ShotAim aim;
  aim.origin = muzzlePosition();
  aim.direction = aimedDirection(holder);
  if (const auto* world = dynamic_cast<const PhysicsWorld*>(engine().physicsSystem())) {
    aim.hit = world->raycast(aim.origin, aim.direction, range, &holder.gameObject(),
                             &CharacterDriver::IsFallenBody);
  }

  if (engine::Ref<FirearmEffects> effects = getComponent<FirearmEffects>()) {
    const float yaw = std::atan2(aim.direction.x, aim.direction.z);
    effects->shotFired(aim.origin, glm::angleAxis(yaw, kUp));
  }
  recoil_ += recoilDegrees;
  // Added rather than assigned, so a late frame's overshoot carries over: at 4 shots per second,
  // −0.01 becomes 0.24, which holds the average rate.
  cooldown_ += 1.0f / fireRate;
  hooks.shoot(*this, aim);
  ++shotsFired_;
  return true;
}

glm::vec3 Firearm::aimedDirection(const CharacterDriver& holder) {
  glm::vec3 base = holder.aimDirection();
  base.y = 0.0f;
  // Falls back to the character's forward, then to +z, because normalizing a zero vector would
  // give NaN.
  if (glm::length(base) < 1e-6f) {
    base = holder.transform().forward();
    base.y = 0.0f;
    if (glm::length(base) < 1e-6f) base = {0.0f, 0.0f, 1.0f};
  }
  engine::Random& random = engine().random();
  const float spread = std::max(spreadDegrees, 0.0f);
  float degrees = random.range(-spread, spread);
  // Holds only earlier shots' kick, as this shot's is added afterwards. With the defaults, a shot
  // 0.25 s after the first swings about 0.45 degrees (2·e^−1.5) to a random side, plus spread.
  if (recoil_ > 0.0f) degrees += random.value() < 0.5f ? -recoil_ : recoil_;
  return glm::normalize(glm::angleAxis(glm::radians(degrees), kUp) * glm::normalize(base));
}

}  // namespace kit
