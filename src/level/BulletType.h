// What a gun fires: chooses the projectile pool and the sound pool a shot
// draws from. A value outside the list fires ordinary bullets.
#pragma once

#include <cstdint>

namespace game {

enum class BulletType : std::int32_t {
  Arrow = 0,
  Bullet = 1,
  HeavyBullet = 2,
  EnergyBullet = 3,
  Laser = 4,
  Void = 5
};

}  // namespace game
