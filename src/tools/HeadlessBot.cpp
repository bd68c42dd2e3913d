#include "tools/HeadlessBot.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

#include "core/Locator.h"
#include "level/HealthPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Firearm.h"

namespace game {

namespace {

// How close the bot comes to an enemy when it holds its fire.
constexpr float kHoldFireDistance = 6.0f;
// No enemy nearer than this: time to reload a clip running low.
constexpr float kCalmDistance = 15.0f;
// The weapon keys, by weapon number less one.
constexpr std::array<const char*, 3> kWeaponKeys = {"Weapon1", "Weapon2", "Weapon3"};
// Close enough to stand on a pickup.
constexpr float kOnTheSpot = 0.3f;

}  // namespace

engine::Ref<engine::GameObject> HeadlessBot::NearestEnemy(const glm::vec3& from) {
  engine::Ref<engine::GameObject> best;
  float bestDistance = 0.0f;
  for (const auto& actor : kit::CombatActor::actors()) {
    if (!actor || !actor->isAlive) continue;
    auto driver = actor->gameObject().getComponent<kit::CharacterDriver>();
    if (!driver || driver->isPlayer) continue;
    const float distance = glm::length(actor->transform().position() - from);
    if (!best || distance < bestDistance) {
      best = engine::Ref<engine::GameObject>(&actor->gameObject());
      bestDistance = distance;
    }
  }
  return best;
}

void HeadlessBot::AimAt(engine::Input& input, const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 offset = to - from;
  const glm::vec2 flat(offset.x, offset.z);
  if (glm::length(flat) <= 1e-4f) return;
  const glm::vec2 aim = glm::normalize(flat);
  input.setAxis("AimX", aim.x);
  input.setAxis("AimY", aim.y);
}

bool HeadlessBot::WalkTowards(engine::Input& input, const glm::vec3& from, const glm::vec3& to,
                              float arrival) {
  const glm::vec2 flat(to.x - from.x, to.z - from.z);
  if (glm::length(flat) <= arrival) {
    input.setAxis("MoveX", 0.0f);
    input.setAxis("MoveY", 0.0f);
    return false;
  }
  const glm::vec2 way = glm::normalize(flat);
  input.setAxis("MoveX", way.x);
  input.setAxis("MoveY", way.y);
  return true;
}

void HeadlessBot::walkTo(std::optional<glm::vec3> target, float arrival) {
  target_ = target;
  arrival_ = arrival;
}

void HeadlessBot::Release(engine::Input& input) {
  input.setButton("Fire", false);
  input.setAxis("MoveX", 0.0f);
  input.setAxis("MoveY", 0.0f);
}

void HeadlessBot::Steer(engine::Engine& engine) {
  engine::Input& input = engine.input();
  if (switchPressed_) {
    for (const char* key : kWeaponKeys) input.setButton(key, false);
    switchPressed_ = false;
  }
  if (reloadPressed_) {
    input.setButton("Reload", false);
    reloadPressed_ = false;
  }
  if (!Locator::Exists()) return;
  auto player = Locator::Get<kit::CharacterDriver>();
  if (!player || !player->isAlive) {
    Release(input);
    return;
  }
  const glm::vec3 at = player->transform().position();
  engine::Ref<engine::GameObject> enemy = NearestEnemy(at);
  if (auto vitality = player->gameObject().getComponent<kit::CharacterVitality>()) {
    SeekHealth(at, vitality->health, vitality->maxHealth);
  }

  if (target_) {
    if (!WalkTowards(input, at, *target_, arrival_)) target_.reset();
  } else if (stance_ == Stance::HoldFire && enemy) {
    WalkTowards(input, at, enemy->transform().position(), kHoldFireDistance);
  } else {
    input.setAxis("MoveX", 0.0f);
    input.setAxis("MoveY", 0.0f);
  }

  if (!enemy) {
    input.setButton("Fire", false);
    return;
  }
  switch (stance_) {
    case Stance::HoldFire:
      AimAt(input, at, enemy->transform().position());
      input.setButton("Fire", false);
      return;
    case Stance::Spray: {
      // Away from the enemies: the shots go into the ground behind the player.
      AimAt(input, enemy->transform().position(), at);
      auto gun = player->gunInHand();
      input.setButton("Fire", gun && gun->ammoCount > 0);
      return;
    }
    case Stance::Fight:
      AimAt(input, at, enemy->transform().position());
      input.setButton("Fire", true);
      ReachForLoadedGun(input, *player);
      ReloadWhenLow(input, *player, glm::length(enemy->transform().position() - at));
      return;
  }
}

void HeadlessBot::ReloadWhenLow(engine::Input& input, const kit::CharacterDriver& player,
                                float enemyDistance) {
  auto gun = player.gunInHand();
  if (!gun || switchPressed_ || gun->reloading()) return;
  // In a lull only: with an enemy close by the clip is fired out first.
  if (enemyDistance < kCalmDistance) return;
  if (gun->clip > gun->clipSize / 4 || gun->ammoCount <= gun->clip) return;
  input.setButton("Reload", true);
  reloadPressed_ = true;
  ++reloads_;
}

void HeadlessBot::SeekHealth(const glm::vec3& at, float health, float maxHealth) {
  if (target_ || noHealthLeft_ || stance_ != Stance::Fight ||
      health >= fetchHealthBelow_ * maxHealth) {
    return;
  }
  engine::Ref<HealthPickup> nearest;
  float nearestDistance = 0.0f;
  for (const engine::Ref<HealthPickup>& pickup :
       engine::Engine::current().findObjectsOfType<HealthPickup>()) {
    const float distance = glm::length(pickup->transform().position() - at);
    if (!nearest || distance < nearestDistance) {
      nearest = pickup;
      nearestDistance = distance;
    }
  }
  if (!nearest) {
    // Taken pickups are gone for the level: no need to look again.
    noHealthLeft_ = true;
    return;
  }
  // Onto it: its trigger hands the health over.
  walkTo(nearest->transform().position(), kOnTheSpot);
  ++pickupsSought_;
}

void HeadlessBot::ReachForLoadedGun(engine::Input& input, const kit::CharacterDriver& player) {
  // An empty gun: reach for the pistol or the rifle, whichever still has
  // shots. A rented weapon is put in hand by the rental itself.
  auto gun = player.gunInHand();
  if (gun && gun->ammoCount > 0) return;
  if (player.requestedWeapon() != player.currentWeapon()) return;
  const std::size_t ownSlots = std::min<std::size_t>(player.weapons.size(), 2);
  for (std::size_t slot = 0; slot < ownSlots; ++slot) {
    auto candidate = player.weapons[slot].gun();
    if (!candidate || candidate->ammoCount <= 0) continue;
    if (static_cast<int>(slot) + 1 == player.currentWeapon()) continue;
    input.setButton(kWeaponKeys[slot], true);
    switchPressed_ = true;
    ++weaponSwitches_;
    return;
  }
}

}  // namespace game
