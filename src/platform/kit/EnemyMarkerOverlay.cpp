/*
 * Rebuilds the marker list from nothing each frame by filtering the shared actor list and
 * measuring each remaining enemy against the player. The old list is dropped before the player is
 * looked up, so a missing player leaves no stale markers.
 */
#include "platform/kit/EnemyMarkerOverlay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"

namespace kit {

namespace {

// An angle in degrees brought into −180 … 180.
float wrapDegrees(float degrees) {
  // fmod keeps its input's sign and stays inside ±360, so one correction is enough: 270 becomes
  // −90 and −200 becomes 160.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace

void EnemyMarkerOverlay::onFrame() {
  // Cleared, not freed: once warm the markers reuse their storage.
  markers_.clear();
  const engine::GameObject* self = player.tryGet();
  if (self == nullptr) return;
  const glm::vec3 origin = self->transform().position();
  const float heading = self->transform().yaw();

  for (const engine::Ref<CombatActor>& actor : CombatActor::actors()) {
    if (!actor->isAlive) continue;
    engine::GameObject& enemy = actor->gameObject();
    if (&enemy == self || !enemy.activeInHierarchy()) continue;
    const engine::Ref<CharacterDriver> driver = enemy.getComponent<CharacterDriver>();
    if (driver && driver->isPlayer) continue;

    const glm::vec3 position = enemy.transform().position();
    const glm::vec2 offset{position.x - origin.x, position.z - origin.z};
    if (glm::length(offset) > range) continue;

    Marker& marker = markers_.emplace_back();
    marker.enemy = enemy;
    // An enemy without this component keeps the marker's default health of 1, a full bar.
    if (const auto vitality = enemy.getComponent<CharacterVitality>()) {
      marker.health = vitality->maxHealth > 0.0f
                          ? std::clamp(vitality->health / vitality->maxHealth, 0.0f, 1.0f)
                          : 0.0f;
    }
    marker.offset = offset;
    // With x passed first, 0 points along +z: offset (5, 5) gives 45 degrees, or −45 under a
    // heading of 90.
    marker.bearing = wrapDegrees(glm::degrees(std::atan2(offset.x, offset.y)) - heading);
  }
}

}  // namespace kit
