// What one level scene holds: which level it is, its star times, the ground,
// where the player starts, where the enemies and pickups stand, how strong and
// how well armed each enemy is, its walls, the pool amounts and the radar.
// Every default is what a level had before it said otherwise.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Levels.h"
#include "platform/engine/EnumNames.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/Firearm.h"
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

  // The gun an enemy carries: a rifle firing plain bullets, never out of
  // ammunition; its spread and reload as the kit's guns start.
  struct EnemyGun {
    float damage = 6.0f;
    float fireRate = 2.0f;  // shots per second
    float range = 30.0f;
    int clipSize = 10;
    float spreadDegrees = kit::Firearm::kDefaultSpreadDegrees;
    float reloadSeconds = kit::Firearm::kDefaultReloadSeconds;
  };

  // How an enemy looks for the player, closes in and aims; unless a level
  // says otherwise, as the kit's brain starts.
  struct EnemyBrain {
    float sightRange = kit::EnemyBrain::kDefaultSightRange;
    float attackRange = kit::EnemyBrain::kDefaultAttackRange;
    float preferredDistance = kit::EnemyBrain::kDefaultPreferredDistance;
    float aimErrorDegrees = kit::EnemyBrain::kDefaultAimErrorDegrees;
    float burstSeconds = kit::EnemyBrain::kDefaultBurstSeconds;
    float pauseSeconds = kit::EnemyBrain::kDefaultPauseSeconds;
  };

  struct Enemy {
    glm::vec3 position{0.0f};
    float health = 60.0f;
    float moveSpeed = 2.5f;
    EnemyGun gun{};
    EnemyBrain brain{};
  };

  // How many copies each pool makes at creation (the sound pools follow
  // their shots' amounts).
  struct PoolAmounts {
    int bullet = 20;
    int footSteps = 8;
    int landing = 4;
    int hit = 10;
    int dead = 4;
    int jump = 2;
    int shell = 20;
    int effect = 20;
    int bloodEffect = 4;
    int arrowBullet = 4;
    int heavyBullet = 30;
    int energyBullet = 10;
    int laserBullet = 6;
    int voidBullet = 6;

    // Each amount under its member name in a level file.
    struct Member {
      std::string_view name;
      int PoolAmounts::*amount;
    };
    static const std::array<Member, 14> kMembers;
  };

  struct Radar {
    int distance = 0;  // the radar's range; 0: the arena's width
    bool mapRotation = false;
    bool shouldEdge = false;
    float arrowsSize = 1.0f;
    float bufferSeconds = 1.0f;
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
  // The ground is a square of twice this; the level is walled in at ± this
  // on x and z.
  float arenaHalfSize = 30.0f;
  PoolAmounts pools{};
  Radar radar{};
};

inline constexpr std::array<LevelLayout::PoolAmounts::Member, 14>
    LevelLayout::PoolAmounts::kMembers = {{
        {"bullet", &PoolAmounts::bullet},
        {"footSteps", &PoolAmounts::footSteps},
        {"landing", &PoolAmounts::landing},
        {"hit", &PoolAmounts::hit},
        {"dead", &PoolAmounts::dead},
        {"jump", &PoolAmounts::jump},
        {"shell", &PoolAmounts::shell},
        {"effect", &PoolAmounts::effect},
        {"bloodEffect", &PoolAmounts::bloodEffect},
        {"arrowBullet", &PoolAmounts::arrowBullet},
        {"heavyBullet", &PoolAmounts::heavyBullet},
        {"energyBullet", &PoolAmounts::energyBullet},
        {"laserBullet", &PoolAmounts::laserBullet},
        {"voidBullet", &PoolAmounts::voidBullet},
    }};

// The names a level file gives the pickup kinds.
inline constexpr engine::EnumNames<LevelLayout::PickupKind, 3> kPickupKindNames = {{
    {LevelLayout::PickupKind::Health, "Health"},
    {LevelLayout::PickupKind::Ammo, "Ammo"},
    {LevelLayout::PickupKind::Weapon, "Weapon"},
}};
constexpr const auto& NamesOf(LevelLayout::PickupKind) {
  return kPickupKindNames;
}

}  // namespace game
