/*
 * Draws every number from one owned Mersenne Twister state, so the same seed and the same order of
 * calls repeat the results.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <random>

namespace engine {

struct Random::Generator {
  std::mt19937 engine;
};

Random::Random(std::uint32_t seed)
    : generator_(std::make_unique<Generator>(Generator{std::mt19937(seed)})) {}

Random::~Random() = default;

Random::Random(const Random& other) : generator_(std::make_unique<Generator>(*other.generator_)) {}

// Overwrites the existing state in place; generator_ is never null, since a moved Random is copied
// too.
Random& Random::operator=(const Random& other) {
  *generator_ = *other.generator_;
  return *this;
}

void Random::seed(std::uint32_t seed) {
  generator_->engine.seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The bound is inclusive here: range(0, 3) draws 0 to 2. The check above keeps the subtraction
  // from overflowing.
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(generator_->engine);
}

float Random::range(float minInclusive, float maxInclusive) {
  // One draw over the whole 32-bit output, divided by its largest value, so
  // both ends can come up. Swapped bounds give a value between them.
  const double unit = static_cast<double>(generator_->engine() - std::mt19937::min()) /
                      static_cast<double>(std::mt19937::max() - std::mt19937::min());
  const double value =
      static_cast<double>(minInclusive) +
      (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * unit;
  // std::clamp needs ordered bounds, and range(5, 2) arrives swapped.
  const float low = std::min(minInclusive, maxInclusive);
  const float high = std::max(minInclusive, maxInclusive);
  return std::clamp(static_cast<float>(value), low, high);
}

}  // namespace engine
