#include "platform/kit/CharacterDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/MotionEffects.h"
#include "platform/kit/MotionSounds.h"
#include "platform/kit/Rigidbody.h"

namespace kit {

bool CharacterDriver::IsFallenBody(const engine::GameObject& object) {
  for (const engine::GameObject* at = &object; at != nullptr; at = at->parent().tryGet()) {
    if (engine::Ref<CharacterDriver> driver = at->getComponent<CharacterDriver>()) {
      return !driver->isAlive;
    }
  }
  return false;
}

namespace {

// A footstep every this many world units walked.
constexpr float kFootstepSpacing = 2.0f;
// A switch whose remaining time is below this is done (frame times add up
// with rounding errors).
constexpr float kSwitchDone = 1e-4f;
// Move and aim wishes shorter than this count as none.
constexpr float kDeadZone = 1e-3f;

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

// The yaw in degrees (0 facing +z, 90 facing +x) of a ground-plane direction.
float yawOf(float x, float z) {
  return glm::degrees(std::atan2(x, z));
}

// The signed shortest turn from `from` to `to`, in degrees (−180 … 180).
float turnBetween(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

}  // namespace

void CharacterDriver::selectWeapon(int number) {
  const int slots = static_cast<int>(weapons.size());
  const int wanted = std::clamp(number, 0, slots);
  if (wanted > 0 && !mayDraw(wanted)) return;
  // Asking again for the weapon already on its way does not start over.
  if (wanted == requestedWeapon_ && wanted != currentWeapon_) return;
  if (requestedWeapon_ != currentWeapon_) {
    // A switch called off, or turned to another weapon, puts the hand back as
    // it was, whatever the game showed or hid for it meanwhile: the weapon
    // given up on stowed, the one still in hand shown.
    showInHand(requestedWeapon_, false);
    showInHand(currentWeapon_, true);
  }
  requestedWeapon_ = wanted;
  switchTimer_ = requestedWeapon_ == currentWeapon_ ? 0.0f : weaponSwitchSeconds;
}

bool CharacterDriver::mayDraw(int number) const {
  const engine::Ref<Firearm> gun = weapons[static_cast<std::size_t>(number - 1)].gun();
  return gun && CombatHooks::current().mayDraw(*this, *gun);
}

engine::Ref<Firearm> CharacterDriver::gunInHand() const {
  if (currentWeapon_ < 1 || currentWeapon_ > static_cast<int>(weapons.size())) return {};
  return weapons[static_cast<std::size_t>(currentWeapon_ - 1)].gun();
}

void CharacterDriver::onCreated() {
  claimGuns();
  CombatHooks::current().driverCreated(*this);
}

void CharacterDriver::onFrame() {
  // The weapon list may be refilled at any time (a loadout swapping guns in),
  // so every gun in it is told whose it is.
  claimGuns();
  if (requestedWeapon_ == currentWeapon_) return;
  switchTimer_ -= engine().time().deltaTime();
  if (switchTimer_ <= kSwitchDone) finishSwitch();
}

void CharacterDriver::onPhysicsStep() {
  const float dt = engine().time().deltaTime();
  glm::vec2 wish = isAlive ? moveInput_ : glm::vec2(0.0f);
  const float wishLength = glm::length(wish);
  if (wishLength > 1.0f) wish /= wishLength;
  const glm::vec3 velocity{wish.x * moveSpeed, 0.0f, wish.y * moveSpeed};

  if (engine::Ref<Rigidbody> body = getComponent<Rigidbody>()) {
    glm::vec3 current = body->velocity();
    current.x = velocity.x;
    current.z = velocity.z;
    body->setVelocity(current);
  } else {
    transform().setPosition(transform().position() + velocity * dt);
  }
  if (!isAlive) return;

  turn(wishLength > kDeadZone && !triggerHeld_ ? glm::vec3(wish.x, 0.0f, wish.y) : aimDirection_,
       dt);

  stepDistance_ += glm::length(glm::vec2(velocity.x, velocity.z)) * dt;
  if (stepDistance_ >= kFootstepSpacing) {
    stepDistance_ -= kFootstepSpacing;
    if (engine::Ref<MotionEffects> effects = getComponent<MotionEffects>()) {
      effects->raise(MotionEvent::Footstep);
    }
    if (engine::Ref<MotionSounds> sounds = getComponent<MotionSounds>()) {
      sounds->raise(MotionEvent::Footstep);
    }
  }
}

void CharacterDriver::onDisabled() {
  if (engine::Ref<Rigidbody> body = getComponent<Rigidbody>()) {
    glm::vec3 current = body->velocity();
    current.x = 0.0f;
    current.z = 0.0f;
    body->setVelocity(current);
  }
}

void CharacterDriver::claimGuns() {
  const engine::Ref<CharacterDriver> self(this);
  for (const WeaponSlot& slot : weapons) {
    engine::Ref<Firearm> gun = slot.gun();
    if (gun && gun->owner() != self) gun->setOwner(self);
  }
}

void CharacterDriver::finishSwitch() {
  showInHand(currentWeapon_, false);
  // The list may have shrunk while the switch ran.
  const int next = std::min(requestedWeapon_, static_cast<int>(weapons.size()));
  if (next == 0) {
    for (const WeaponSlot& slot : weapons) show(slot.weaponObject, false);
  } else {
    showInHand(next, true);
  }
  currentWeapon_ = next;
  requestedWeapon_ = next;
  switchTimer_ = 0.0f;
}

void CharacterDriver::showInHand(int number, bool inHand) {
  if (number < 1 || number > static_cast<int>(weapons.size())) return;
  const WeaponSlot& slot = weapons[static_cast<std::size_t>(number - 1)];
  show(slot.weaponObject, inHand);
  show(slot.holsterObject, !inHand);
}

void CharacterDriver::turn(glm::vec3 toward, float dt) {
  if (std::abs(toward.x) < kDeadZone && std::abs(toward.z) < kDeadZone) return;
  engine::Transform& placement = transform();
  const float yaw = placement.yaw();
  const float wanted = yawOf(toward.x, toward.z);
  const float maxTurn = std::max(turnSpeed, 0.0f) * dt;
  const float step = std::clamp(turnBetween(yaw, wanted), -maxTurn, maxTurn);
  placement.setRotation(engine::Transform::fromEuler({0.0f, yaw + step, 0.0f}));
}

}  // namespace kit
