// The enemy AI: it closes in on a player in sight and fires bursts, stands
// down when the player dies, holds fire without a line of sight, thinks
// nothing while its driver is frozen, and loses a fair fight against a
// player who keeps firing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "KitTest.h"
#include "platform/kit/EnemyBrain.h"

namespace {

using engine::Ref;
using kit::EnemyBrain;

class EnemyBrainTest : public kit_testing::KitTest {
 protected:
  struct Enemy {
    kit_testing::Character body;
    Ref<EnemyBrain> brain;
    Ref<kit::Firearm> gun;
  };

  Enemy enemy(const std::string& name, glm::vec3 position) {
    Enemy e{character(name, position, false), {}, {}};
    e.gun = giveGun(e.body, name + "Gun");
    e.brain = e.body.object->addComponent<EnemyBrain>();
    return e;
  }

  float distanceToHero(const kit_testing::Character& c) const {
    const glm::vec3 a = c.object->transform().position();
    const glm::vec3 b = hero.object->transform().position();
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }

  // Installed before any collider is made, so the world knows them all.
  kit::PhysicsWorld& physics = kit::PhysicsWorld::install(*host);
  kit_testing::Character hero = character("Hero", {0.0f, 0.0f, 0.0f}, true);
};

TEST_F(EnemyBrainTest, ClosesInOnAPlayerInSightAndFiresBurstsWithLimitedAccuracy) {
  hero.vitality->takesDamage = false;
  Enemy grunt = enemy("Grunt", {0.0f, 0.0f, 22.0f});  // in sight, out of attack range
  host->tick();
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Chase);
  EXPECT_EQ(grunt.brain->target(), hero.actor);
  EXPECT_NEAR(grunt.body.driver->moveInput().y, -1.0f, 1e-4f);
  EXPECT_EQ(grunt.gun->shotsFired(), 0);

  host->runFor(6.0);
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Attack);
  EXPECT_NEAR(distanceToHero(grunt.body), grunt.brain->preferredDistance, 0.3f);
  EXPECT_EQ(grunt.body.driver->currentWeapon(), 1);  // drew its gun on first sight
  EXPECT_GT(grunt.gun->shotsFired(), 0);

  // Bursts and pauses: over a long stretch it holds the trigger only some of the time.
  int framesHeld = 0;
  for (int frame = 0; frame < 600; ++frame) {
    host->tick();
    if (grunt.body.driver->triggerHeld()) ++framesHeld;
  }
  EXPECT_GT(framesHeld, 100);
  EXPECT_LT(framesHeld, 400);

  // Every shot went the hero's way, none further off than the aim error, and
  // not all of them dead on.
  ASSERT_FALSE(hooks->aims.empty());
  float widest = 0.0f;
  for (const kit::ShotAim& aim : hooks->aims) {
    const glm::vec3 toHero = glm::normalize(glm::vec3(-aim.origin.x, 0.0f, -aim.origin.z));
    const float off = glm::degrees(std::acos(std::min(1.0f, glm::dot(aim.direction, toHero))));
    EXPECT_LE(off, grunt.brain->aimErrorDegrees + 0.5f);
    widest = std::max(widest, off);
  }
  EXPECT_GT(widest, 1.0f);
}

TEST_F(EnemyBrainTest, UpCloseItsShotsHurt) {
  Enemy grunt = enemy("Grunt", {0.0f, 0.0f, 4.0f});
  grunt.brain->preferredDistance = 2.0f;
  host->runFor(5.0);
  EXPECT_LT(hero.vitality->health, 100.0f);
}

TEST_F(EnemyBrainTest, StandsDownWhenThePlayerIsDead) {
  hero.vitality->takesDamage = false;  // survives the approach
  Enemy grunt = enemy("Grunt", {0.0f, 0.0f, 10.0f});
  host->runFor(4.0);
  ASSERT_GT(grunt.gun->shotsFired(), 0);

  hero.vitality->takesDamage = true;
  hero.vitality->takeHit([] {
    kit::HitRecord hit;
    hit.damage = 1000.0f;
    return hit;
  }());
  host->tick();
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Idle);
  EXPECT_FALSE(grunt.brain->target().exists());
  EXPECT_FALSE(grunt.body.driver->triggerHeld());
  const long long fired = grunt.gun->shotsFired();
  const glm::vec3 at = grunt.body.object->transform().position();
  host->runFor(3.0);
  EXPECT_EQ(grunt.gun->shotsFired(), fired);
  EXPECT_FLOAT_EQ(grunt.body.object->transform().position().z, at.z);
}

TEST_F(EnemyBrainTest, APlayerOutOfSightRangeIsNotNoticed) {
  Enemy grunt = enemy("Grunt", {0.0f, 0.0f, 26.0f});
  host->runFor(2.0);
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Idle);
  EXPECT_FLOAT_EQ(grunt.body.object->transform().position().z, 26.0f);
  EXPECT_EQ(grunt.body.driver->requestedWeapon(), 0);
}

TEST_F(EnemyBrainTest, HoldsFireWhileAWallIsInTheWay) {
  auto wall = make("Wall");
  wall->transform().setPosition({0.0f, 0.0f, 6.0f});
  wall->addComponent<kit::SphereCollider>()->radius = 2.0f;
  Enemy grunt = enemy("Grunt", {0.0f, 0.0f, 12.0f});
  grunt.brain->preferredDistance = 11.0f;  // stays behind the wall
  host->runFor(4.0);
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Chase);
  EXPECT_EQ(grunt.gun->shotsFired(), 0);
  EXPECT_FLOAT_EQ(hero.vitality->health, 100.0f);
}

TEST_F(EnemyBrainTest, AFrozenDriverMeansTheBrainDoesNothing) {
  Enemy grunt = enemy("Grunt", {0.0f, 0.0f, 24.0f});
  host->runFor(1.0);
  ASSERT_EQ(grunt.brain->state(), EnemyBrain::State::Chase);

  grunt.body.driver->setEnabled(false);  // the level's pause
  grunt.body.driver->setMoveInput({0.25f, 0.5f});
  const glm::vec3 at = grunt.body.object->transform().position();
  hero.object->transform().setPosition({0.0f, 0.0f, 12.0f});  // right in its face
  host->runFor(3.0);
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Chase);
  EXPECT_FLOAT_EQ(grunt.body.driver->moveInput().x, 0.25f);
  EXPECT_FLOAT_EQ(grunt.body.driver->moveInput().y, 0.5f);
  EXPECT_EQ(grunt.body.object->transform().position(), at);
  EXPECT_EQ(grunt.gun->shotsFired(), 0);

  grunt.body.driver->setEnabled(true);
  host->runFor(3.0);
  EXPECT_EQ(grunt.brain->state(), EnemyBrain::State::Attack);
  EXPECT_GT(grunt.gun->shotsFired(), 0);
}

TEST_F(EnemyBrainTest, APlayerWhoKeepsFiringWinsAgainstThreeEnemies) {
  auto pistol = giveGun(hero, "Pistol");
  pistol->spreadDegrees = 1.0f;
  pistol->recoilDegrees = 2.0f;
  pistol->ammoCount = 500;
  draw(hero, 1);
  std::vector<Enemy> enemies;
  enemies.push_back(enemy("Left", {-12.0f, 0.0f, 16.0f}));
  enemies.push_back(enemy("Ahead", {0.0f, 0.0f, 21.0f}));
  enemies.push_back(enemy("Right", {14.0f, 0.0f, 14.0f}));
  for (Enemy& e : enemies) {
    e.gun->spreadDegrees = 1.0f;
    e.gun->recoilDegrees = 2.0f;
  }

  // The player turns to the nearest living enemy and never lets go of the trigger.
  hero.driver->setTriggerHeld(true);
  int living = 3;
  for (int frame = 0; frame < 60 * 60 && living > 0 && hero.driver->isAlive; ++frame) {
    float nearest = std::numeric_limits<float>::max();
    living = 0;
    for (Enemy& e : enemies) {
      if (!e.body.driver->isAlive) continue;
      ++living;
      const float d = distanceToHero(e.body);
      if (d < nearest) {
        nearest = d;
        const glm::vec3 p = e.body.object->transform().position();
        hero.driver->setAimDirection(glm::normalize(glm::vec3(p.x, 0.0f, p.z)));
      }
    }
    host->tick();
  }

  EXPECT_TRUE(hero.driver->isAlive);
  EXPECT_GT(hero.vitality->health, 0.0f);
  long long returnedFire = 0;
  for (Enemy& e : enemies) {
    EXPECT_FALSE(e.body.driver->isAlive) << e.body.object->name();
    returnedFire += e.gun->shotsFired();
  }
  EXPECT_GT(returnedFire, 0);  // a fight, not a shooting gallery
}

}  // namespace
