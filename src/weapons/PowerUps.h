// What a power-up screen button grants: the four power-ups, nothing, the
// second and third pistol and rifle, and the default pistol and rifle (never
// locked). The values are stored in scenes; they never change.
#pragma once

#include <cstdint>

#include "platform/engine/EnumNames.h"

namespace game {

enum class PowerUps : std::int32_t {
  ExtraHealth = 0,
  Speed = 1,
  Grenade = 2,
  ExtraDamage = 3,
  None = 4,
  SecondPistol = 5,
  ThirdPistol = 6,
  SecondRifle = 7,
  ThirdRifle = 8,
  DefaultPistol = 9,
  DefaultRifle = 10,
};

// The values' names as written above ("SecondRifle"): the analytics events
// and the log use them.
inline constexpr engine::EnumNames<PowerUps, 11> kPowerUpsNames = {{
    {PowerUps::ExtraHealth, "ExtraHealth"},
    {PowerUps::Speed, "Speed"},
    {PowerUps::Grenade, "Grenade"},
    {PowerUps::ExtraDamage, "ExtraDamage"},
    {PowerUps::None, "None"},
    {PowerUps::SecondPistol, "SecondPistol"},
    {PowerUps::ThirdPistol, "ThirdPistol"},
    {PowerUps::SecondRifle, "SecondRifle"},
    {PowerUps::ThirdRifle, "ThirdRifle"},
    {PowerUps::DefaultPistol, "DefaultPistol"},
    {PowerUps::DefaultRifle, "DefaultRifle"},
}};
constexpr const auto& NamesOf(PowerUps) {
  return kPowerUpsNames;
}

}  // namespace game
