// The special weapons the player may rent from a pickup. `None` (2) sits
// between the weapons and means "no special weapon".
#pragma once

#include <cstdint>

#include "platform/engine/EnumNames.h"

namespace game {

enum class WeaponPickupType : std::int32_t {
  EnergyGun = 0,
  VoidGun = 1,
  None = 2,
  LaserSniper = 3
};

// The names a level file gives them.
inline constexpr engine::EnumNames<WeaponPickupType, 4> kWeaponPickupTypeNames = {{
    {WeaponPickupType::EnergyGun, "EnergyGun"},
    {WeaponPickupType::VoidGun, "VoidGun"},
    {WeaponPickupType::None, "None"},
    {WeaponPickupType::LaserSniper, "LaserSniper"},
}};
constexpr const auto& NamesOf(WeaponPickupType) {
  return kWeaponPickupTypeNames;
}

}  // namespace game
