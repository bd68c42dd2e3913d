// The special weapons the player may rent from a pickup. `None` (2) sits
// between the weapons and means "no special weapon".
#pragma once

#include <cstdint>

namespace game {

enum class WeaponPickupType : std::int32_t {
  EnergyGun = 0,
  VoidGun = 1,
  None = 2,
  LaserSniper = 3
};

}  // namespace game
