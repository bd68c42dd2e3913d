#include "platform/kit/EnemyBrain.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/PhysicsWorld.h"

namespace kit {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// A target is kept until it is this many times `sightRange` away.
constexpr float kLoseSightFactor = 1.5f;
// Height of the eyes above the character's feet, for the line of sight
// when no gun is in hand.
constexpr float kEyeHeight = 1.0f;

glm::vec2 groundOffset(const glm::vec3& from, const glm::vec3& to) {
  return {to.x - from.x, to.z - from.z};
}

// A living, shown player character the AI may aim at.
bool isLivingPlayer(const CombatActor& actor) {
  if (!actor.isAlive || !actor.gameObject().activeInHierarchy()) return false;
  const engine::Ref<CharacterDriver> driver = actor.getComponent<CharacterDriver>();
  return driver && driver->isPlayer && driver->isAlive;
}

}  // namespace

void EnemyBrain::onFrame() {
  CharacterDriver* driver = getComponent<CharacterDriver>().tryGet();
  // A frozen enemy (the level's pause disables its driver) thinks nothing.
  if (driver == nullptr || !driver->isActiveAndEnabled()) return;
  if (!driver->isAlive) {
    standDown(*driver);
    return;
  }

  const glm::vec3 own = transform().position();
  if (const CombatActor* current = target_.tryGet()) {
    const bool lost = !isLivingPlayer(*current) ||
                      glm::length(groundOffset(own, current->transform().position())) >
                          sightRange * kLoseSightFactor;
    if (lost) target_ = {};
  }
  // Without a target it looks around a few times a second, not every frame:
  // hundreds of enemies each walking every actor each frame would cost dearly.
  if (!target_) {
    searchTimer_ -= engine().time().deltaTime();
    if (searchTimer_ <= 0.0f) {
      searchTimer_ = kSearchInterval;
      target_ = nearestPlayer(own);
    }
  }
  if (!target_) {
    standDown(*driver);
    return;
  }

  // Draw a gun on first sight.
  if (driver->requestedWeapon() == 0 && !driver->weapons.empty()) driver->selectWeapon(1);

  const glm::vec3 goal = target_->transform().position();
  const glm::vec2 offset = groundOffset(own, goal);
  const float distance = glm::length(offset);
  const glm::vec2 heading = distance > 1e-4f ? offset / distance : glm::vec2(0.0f, 1.0f);
  driver->setMoveInput(distance > preferredDistance ? heading : glm::vec2(0.0f));

  const glm::vec3 straight{heading.x, 0.0f, heading.y};
  if (distance > attackRange || !seesTarget(*driver, goal)) {
    state_ = State::Chase;
    firing_ = false;
    driver->setAimDirection(straight);
    driver->setTriggerHeld(false);
    return;
  }

  engine::Random& random = engine().random();
  if (state_ != State::Attack) {
    // A moment to react before the first burst.
    state_ = State::Attack;
    firing_ = false;
    burstTimer_ = pauseSeconds * random.range(0.4f, 0.8f);
  }
  burstTimer_ -= engine().time().deltaTime();
  if (burstTimer_ <= 0.0f) {
    firing_ = !firing_;
    burstTimer_ = (firing_ ? burstSeconds : pauseSeconds) * random.range(0.75f, 1.25f);
    if (firing_) {
      // Each burst is off by between half and all of the aim error, to one
      // side or the other: close up it hits, from afar it mostly misses.
      const float side = random.value() < 0.5f ? -1.0f : 1.0f;
      aimError_ = side * aimErrorDegrees * random.range(0.5f, 1.0f);
    }
  }
  const glm::vec3 aimed =
      firing_ ? glm::angleAxis(glm::radians(aimError_), kUp) * straight : straight;
  driver->setAimDirection(aimed);
  driver->setTriggerHeld(firing_);
}

void EnemyBrain::standDown(CharacterDriver& driver) {
  state_ = State::Idle;
  target_ = {};
  firing_ = false;
  driver.setMoveInput(glm::vec2(0.0f));
  driver.setTriggerHeld(false);
}

engine::Ref<CombatActor> EnemyBrain::nearestPlayer(const glm::vec3& own) const {
  engine::Ref<CombatActor> nearest;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<CombatActor>& actor : CombatActor::players()) {
    if (!actor.exists()) continue;
    if (&actor->gameObject() == &gameObject() || !isLivingPlayer(*actor)) continue;
    const float distance = glm::length(groundOffset(own, actor->transform().position()));
    if (distance <= sightRange && distance < best) {
      best = distance;
      nearest = actor;
    }
  }
  return nearest;
}

bool EnemyBrain::seesTarget(const CharacterDriver& driver, const glm::vec3& goal) const {
  const auto* world = dynamic_cast<const PhysicsWorld*>(engine().physicsSystem());
  if (world == nullptr) return true;
  glm::vec3 eye = transform().position() + glm::vec3(0.0f, kEyeHeight, 0.0f);
  if (const Firearm* gun = driver.gunInHand().tryGet()) eye = gun->muzzlePosition();
  const glm::vec3 toward{goal.x - eye.x, 0.0f, goal.z - eye.z};
  const float distance = glm::length(toward);
  if (distance < 1e-4f) return true;
  const auto hit =
      world->raycast(eye, toward, distance, &gameObject(), &CharacterDriver::IsFallenBody);
  if (!hit || !hit->collider) return true;
  const engine::GameObject& struck = hit->collider->gameObject();
  const engine::GameObject& wanted = target_->gameObject();
  return &struck == &wanted || struck.isChildOf(wanted);
}

}  // namespace kit
