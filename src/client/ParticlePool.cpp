/*
 * Keeps the living particles packed in the first `count_` slots, the span that `living` hands out,
 * while `emit` fills or reuses slots and `update` moves particles and closes gaps.
 */
#include "client/ParticlePool.h"

#include <stdexcept>

namespace client {

ParticlePool::ParticlePool(std::size_t capacity) : particles_(capacity) {
  if (capacity == 0) throw std::invalid_argument("ParticlePool: a pool needs room for one");
}

void ParticlePool::emit(const glm::vec3& position, const glm::vec3& velocity,
                        const glm::vec4& color, float size, float life, float gravity) {
  std::size_t slot = count_;
  if (count_ < particles_.size()) {
    ++count_;
  } else {
    slot = oldest_;
    oldest_ = (oldest_ + 1) % particles_.size();
  }
  particles_[slot] = {position, velocity, color, size, gravity, life, life};
}

void ParticlePool::update(float seconds) {
  if (seconds <= 0.0f) return;
  std::size_t i = 0;
  while (i < count_) {
    Particle& p = particles_[i];
    p.life -= seconds;
    if (p.life <= 0.0f) {
      // The last living particle fills the gap.
      p = particles_[--count_];
      // `i` stays put, because the particle just moved into this slot has not been updated yet in
      // this call.
      continue;
    }
    p.velocity.y -= p.gravity * seconds;
    p.position += p.velocity * seconds;
    if (p.position.y < 0.02f) {
      // Held just above the ground, and slowed on each update that finds it there.
      p.position.y = 0.02f;
      p.velocity *= 0.4f;
    }
    ++i;
  }
  if (oldest_ >= count_) oldest_ = 0;
}

}  // namespace client
