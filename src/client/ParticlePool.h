// A fixed pool of short-lived glowing particles: sparks, muzzle flashes,
// blood, dust. Its room is taken once, when it is made; a new particle past
// the pool's room takes the place of the oldest, so a busy frame never
// allocates. Particles move with their velocity, fall with their gravity and
// fade out over their life, in game time. Main thread only.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace client {

class ParticlePool {
 public:
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;     // world units across
    float gravity = 0.0f;  // world units per second², downwards
    float life = 0.0f;     // seconds left
    float lifetime = 1.0f;
  };

  explicit ParticlePool(std::size_t capacity);

  // Adds a particle (`life` seconds long), over the oldest when the pool is full.
  void emit(const glm::vec3& position, const glm::vec3& velocity, const glm::vec4& color,
            float size, float life, float gravity = 0.0f);
  // Moves every particle on by `seconds`; spent ones leave the pool.
  void update(float seconds);
  void clear() { count_ = 0; }

  // The living particles, in no particular order.
  std::span<const Particle> living() const { return {particles_.data(), count_}; }
  std::size_t capacity() const { return particles_.size(); }

 private:
  std::vector<Particle> particles_;
  std::size_t count_ = 0;
  std::size_t oldest_ = 0;  // the slot a full pool gives up next
};

}  // namespace client
