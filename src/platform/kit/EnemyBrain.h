// An enemy's AI. Idle until the nearest living player actor comes within
// `sightRange`; then it turns toward the player, walks up to
// `preferredDistance`, and fires bursts with limited accuracy while the
// player is within `attackRange` and in its line of sight. It drives its
// CharacterDriver and does nothing while that driver is disabled (the level
// pause freezes enemies that way). Its random choices come from the host's
// seeded random numbers. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class CharacterDriver;
class CombatActor;

class EnemyBrain final : public engine::Component {
 public:
  enum class State { Idle, Chase, Attack };

  EnemyBrain() = default;
  EnemyBrain(const EnemyBrain&) = default;

  // What a new brain starts with. A game that keeps its own enemy data
  // takes its defaults from here, so a brain is tuned in one place.
  static constexpr float kDefaultSightRange = 25.0f;
  static constexpr float kDefaultAttackRange = 18.0f;
  static constexpr float kDefaultPreferredDistance = 8.0f;
  static constexpr float kDefaultAimErrorDegrees = 6.0f;
  static constexpr float kDefaultBurstSeconds = 0.8f;
  static constexpr float kDefaultPauseSeconds = 1.2f;

  float sightRange = kDefaultSightRange;
  float attackRange = kDefaultAttackRange;
  float preferredDistance = kDefaultPreferredDistance;
  float aimErrorDegrees = kDefaultAimErrorDegrees;  // each aim is off by up to this much
  float burstSeconds = kDefaultBurstSeconds;
  float pauseSeconds = kDefaultPauseSeconds;

  State state() const { return state_; }
  engine::Ref<CombatActor> target() const { return target_; }

 protected:
  void onFrame() override;

 private:
  // Back to Idle: no target, standing, trigger released.
  void standDown(CharacterDriver& driver);
  // The nearest living player actor within `sightRange`, or an empty Ref.
  engine::Ref<CombatActor> nearestPlayer(const glm::vec3& own) const;
  // Whether nothing but the target lies between the gun (or eyes) and it.
  bool seesTarget(const CharacterDriver& driver, const glm::vec3& goal) const;

  static constexpr float kSearchInterval = 0.2f;  // seconds between looks for a target

  State state_ = State::Idle;
  engine::Ref<CombatActor> target_;
  float searchTimer_ = 0.0f;  // the first look comes at once
  float burstTimer_ = 0.0f;
  bool firing_ = false;
  float aimError_ = 0.0f;  // degrees the current burst is off by
};

}  // namespace kit
