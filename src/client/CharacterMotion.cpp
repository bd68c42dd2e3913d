#include "client/CharacterMotion.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace client {

namespace {

// World units per second that count as a full walk.
constexpr float kWalkSpeed = 4.0f;
// Strides (a left and a right step) per world unit walked.
constexpr float kStridesPerUnit = 0.55f;
constexpr float kTwoPi = 6.28318530718f;

}  // namespace

CharacterMotion::CharacterMotion(const Seen& first)
    : last_(first.position),
      gun_(first.gun),
      shots_(first.shots),
      health_(first.health),
      alive_(first.alive),
      fall_(first.alive ? 0.0f : 1.0f) {}

void CharacterMotion::update(const Seen& now, float seconds) {
  if (seconds <= 0.0f) return;
  const glm::vec3 step = now.position - last_;
  const float moved = glm::length(glm::vec2(step.x, step.z));
  last_ = now.position;
  const float speed = now.alive ? moved / seconds : 0.0f;
  // The walk eases in and out over about a tenth of a second.
  const float wanted = std::min(speed / kWalkSpeed, 1.0f);
  walk_ += (wanted - walk_) * (1.0f - std::exp(-12.0f * seconds));
  stride_ = std::fmod(stride_ + moved * kStridesPerUnit * kTwoPi, kTwoPi);

  if (now.gun == gun_ && now.shots > shots_) recoil_ = 1.0f;
  gun_ = now.gun;
  shots_ = now.shots;
  recoil_ = std::max(0.0f, recoil_ - seconds / kRecoilSeconds);

  if (now.health < health_ - 1e-3f) flash_ = 1.0f;
  health_ = now.health;
  flash_ = std::max(0.0f, flash_ - seconds / kFlashSeconds);

  alive_ = now.alive;
  const float fallStep = seconds / kFallSeconds;
  fall_ = alive_ ? std::max(0.0f, fall_ - fallStep * 2.0f) : std::min(1.0f, fall_ + fallStep);
}

float CharacterMotion::bob() const {
  return std::abs(std::sin(stride_)) * 0.07f * walk_;
}

float CharacterMotion::lean() const {
  return 0.14f * walk_;
}

}  // namespace client
