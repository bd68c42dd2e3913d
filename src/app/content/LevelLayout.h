// What one level scene holds: which level it is, its star times, where the
// player starts, where the enemies and pickups stand, and its walls.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Levels.h"
#include "weapons/WeaponPickupType.h"
#include "weapons/WeaponType.h"

namespace game {

struct LevelLayout {
  enum class PickupKind { Health, Ammo, Weapon };

  struct Pickup {
    PickupKind kind = PickupKind::Health;
    glm::vec3 position{0.0f};
    int amount = 0;                                         // health or shots
    WeaponType ammoFor = WeaponType::Pistol;                // ammunition pickups
    WeaponPickupType weapon = WeaponPickupType::EnergyGun;  // weapon pickups
  };

  struct Wall {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f, 3.0f, 1.0f};
  };

  struct Enemy {
    glm::vec3 position{0.0f};
    float health = 60.0f;
  };

  Levels level = Levels::Level1;
  float threeStarsTime = 60.0f;
  float twoStarsTime = 120.0f;
  glm::vec3 playerStart{0.0f};
  // Shots the player's default pistol and rifle carry into the level.
  int pistolAmmo = 48;
  int rifleAmmo = 120;
  std::vector<Enemy> enemies;
  std::vector<Pickup> pickups;
  std::vector<Wall> walls;
  float arenaHalfSize = 30.0f;  // the level is walled in at ± this on x and z
};

}  // namespace game
