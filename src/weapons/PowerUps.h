// What a power-up screen button grants: the four power-ups, nothing, the
// second and third pistol and rifle, and the default pistol and rifle (never
// locked). The values are stored in scenes; they never change.
#pragma once

#include <cstdint>
#include <string_view>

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

// The value's name as written above ("SecondRifle"), or an empty text for a
// value outside the list.
constexpr std::string_view PowerUpsName(PowerUps value) {
  switch (value) {
    case PowerUps::ExtraHealth:
      return "ExtraHealth";
    case PowerUps::Speed:
      return "Speed";
    case PowerUps::Grenade:
      return "Grenade";
    case PowerUps::ExtraDamage:
      return "ExtraDamage";
    case PowerUps::None:
      return "None";
    case PowerUps::SecondPistol:
      return "SecondPistol";
    case PowerUps::ThirdPistol:
      return "ThirdPistol";
    case PowerUps::SecondRifle:
      return "SecondRifle";
    case PowerUps::ThirdRifle:
      return "ThirdRifle";
    case PowerUps::DefaultPistol:
      return "DefaultPistol";
    case PowerUps::DefaultRifle:
      return "DefaultRifle";
  }
  return {};
}

}  // namespace game
