// The host's random numbers, seedable so that runs repeat. Main thread only.
//
// The generator (a 32-bit Mersenne Twister, std::mt19937) lives in
// Random.cpp, so that the engine's header, and everything that includes it,
// need not parse <random>. A copy goes on with the same numbers as its
// original, each on its own from then on.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1);
  ~Random();
  Random(const Random& other);
  Random& operator=(const Random& other);

  void seed(std::uint32_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  struct Generator;
  std::unique_ptr<Generator> generator_;
};

}  // namespace engine
