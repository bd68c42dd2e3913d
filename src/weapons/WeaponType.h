// The two kinds of gun the player carries into a level. Pickups and the HUD
// match guns by this value (a Firearm keeps it as its weapon type).
#pragma once

#include <cstdint>

#include "platform/engine/EnumNames.h"

namespace game {

enum class WeaponType : std::int32_t { Pistol = 0, Rifle = 1 };

// The names a level file gives them.
inline constexpr engine::EnumNames<WeaponType, 2> kWeaponTypeNames = {{
    {WeaponType::Pistol, "Pistol"},
    {WeaponType::Rifle, "Rifle"},
}};
constexpr const auto& NamesOf(WeaponType) {
  return kWeaponTypeNames;
}

}  // namespace game
