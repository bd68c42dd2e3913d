/*
 * Turns the state of the fight into one frame of the player's input. Steer finds a target with
 * NearestEnemy, points the stick through AimAt, holds Fire, and only then looks at the ammunition.
 * A weapon button it presses is noted in switchPressed_, so that the next call lets it go.
 */
#include "app/HeadlessBot.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "core/Locator.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Firearm.h"

namespace game {

// The first candidate wins while best is empty, so the starting bestDistance of 0 is never
// compared; of two at equal distance the one listed first stays.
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
  // Normalizing a zero-length vector would put NaN on the stick.
  if (glm::length(flat) <= 1e-4f) return;
  const glm::vec2 aim = glm::normalize(flat);
  input.setAxis("AimX", aim.x);
  input.setAxis("AimY", aim.y);
}

void HeadlessBot::Steer(engine::Engine& engine) {
  engine::Input& input = engine.input();
  // Comes before the early returns, so a press lasts one call even if the player has died since.
  if (switchPressed_) {
    for (int n = 1; n <= 3; ++n) input.setButton("Weapon" + std::to_string(n), false);
    switchPressed_ = false;
  }
  if (!Locator::Exists()) return;
  auto player = Locator::Get<kit::CharacterDriver>();
  if (!player || !player->isAlive) {
    input.setButton("Fire", false);
    return;
  }
  const glm::vec3 at = player->transform().position();
  engine::Ref<engine::GameObject> enemy = NearestEnemy(at);
  if (!enemy) {
    input.setButton("Fire", false);
    return;
  }
  AimAt(input, at, enemy->transform().position());
  input.setButton("Fire", true);

  // An empty gun: reach for the pistol or the rifle, whichever still has
  // shots. A rented weapon is put in hand by the rental itself.
  auto gun = player->gunInHand();
  if (gun && gun->ammoCount > 0) return;
  // A change already asked for is still under way; pressing again would count it twice.
  if (player->requestedWeapon() != player->currentWeapon()) return;
  const std::size_t ownSlots = std::min<std::size_t>(player->weapons.size(), 2);
  for (std::size_t slot = 0; slot < ownSlots; ++slot) {
    auto candidate = player->weapons[slot].gun();
    if (!candidate || candidate->ammoCount <= 0) continue;
    // Slots count from 0, weapons from 1: slot 1 is weapon 2, pressed as Weapon2.
    if (static_cast<int>(slot) + 1 == player->currentWeapon()) continue;
    input.setButton("Weapon" + std::to_string(slot + 1), true);
    switchPressed_ = true;
    ++weaponSwitches_;
    return;
  }
}

}  // namespace game
