// The reward a rewarded-ad button pays out.
#pragma once

#include <cstdint>

namespace game {

enum class AdType : std::int32_t {
  Death = 0,
  Ammo = 1,
  Grenade = 2,
  PowerUp = 3,
  Weapon = 4,
  PickupWeapon = 5
};

}  // namespace game
