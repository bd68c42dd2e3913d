// The two kinds of gun the player carries into a level. Pickups and the HUD
// match guns by this value (a Firearm keeps it as its weapon type).
#pragma once

#include <cstdint>

namespace game {

enum class WeaponType : std::int32_t { Pistol = 0, Rifle = 1 };

}  // namespace game
