// The particle pool keeps its room: a full pool gives up its oldest
// particle, spent particles leave, and nothing moves without time.
#include "client/ParticlePool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace client {
namespace {

TEST(ParticlePoolTest, AFullPoolGivesUpItsOldestAndNeverGrows) {
  ParticlePool pool(4);
  for (int i = 0; i < 6; ++i) {
    pool.emit({static_cast<float>(i), 1.0f, 0.0f}, {0, 0, 0}, {1, 1, 1, 1}, 0.1f, 1.0f);
  }
  ASSERT_EQ(pool.living().size(), 4u);
  EXPECT_EQ(pool.capacity(), 4u);
  std::vector<float> xs;
  for (const ParticlePool::Particle& p : pool.living()) xs.push_back(p.position.x);
  // The test does not depend on the order in which the pool lists its particles. Six emits meet
  // four places, so the two oldest, x = 0 and x = 1, must make way and 2 to 5 remain.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{2, 3, 4, 5}));
  EXPECT_THROW(ParticlePool(0), std::invalid_argument);
}

TEST(ParticlePoolTest, ParticlesMoveFallAndLeaveWhenSpent) {
  ParticlePool pool(8);
  // The last argument pulls this particle down; the second leaves it out.
  pool.emit({0, 5, 0}, {1, 0, 0}, {1, 1, 1, 1}, 0.1f, 0.5f, 10.0f);
  pool.emit({0, 5, 0}, {0, 0, 0}, {1, 1, 1, 1}, 0.1f, 2.0f);
  pool.update(0.0f);
  EXPECT_EQ(pool.living()[0].position, glm::vec3(0, 5, 0));
  pool.update(0.25f);
  ASSERT_EQ(pool.living().size(), 2u);
  const ParticlePool::Particle& falling = pool.living()[0];
  EXPECT_FLOAT_EQ(falling.position.x, 0.25f);
  EXPECT_LT(falling.position.y, 5.0f);
  pool.update(0.3f);
  ASSERT_EQ(pool.living().size(), 1u);
  // The lives of 0.5 and 2.0 have lost 0.25 + 0.3 = 0.55: the first particle is gone, and index 0
  // is now the second, with 1.45 left.
  EXPECT_FLOAT_EQ(pool.living()[0].life, 1.45f);
}

}  // namespace
}  // namespace client
