#include "app/content/LevelLayouts.h"

namespace game {

std::optional<LevelLayout> LevelLayouts::For(Levels level) {
  using Kind = LevelLayout::PickupKind;
  if (level != Levels::Level1) return std::nullopt;
  // The first stage: three enemies in front of the player, a pillar for cover,
  // and one pickup of each kind off to the sides.
  LevelLayout layout;
  layout.level = Levels::Level1;
  layout.threeStarsTime = 20.0f;
  layout.twoStarsTime = 45.0f;
  layout.playerStart = {0.0f, 0.0f, -12.0f};
  layout.pistolAmmo = 24;
  layout.rifleAmmo = 150;
  layout.enemies = {
      {{0.0f, 0.0f, 10.0f}, 60.0f}, {{9.0f, 0.0f, 12.0f}, 60.0f}, {{-9.0f, 0.0f, 12.0f}, 60.0f}};
  layout.pickups = {
      {Kind::Health, {18.0f, 0.0f, -18.0f}, 25},
      {Kind::Ammo, {-18.0f, 0.0f, -18.0f}, 24, WeaponType::Pistol},
      {Kind::Weapon, {18.0f, 0.0f, 18.0f}, 0, WeaponType::Pistol, WeaponPickupType::VoidGun}};
  layout.walls = {{{4.0f, 0.0f, 2.0f}, {1.5f, 3.0f, 1.5f}}};
  return layout;
}

}  // namespace game
