/*
 * Stores the offered kind and passes it to the rent button before choosing the picture, so both
 * take the new kind even when the icon keeps its old sprite.
 */
#include "weapons/WeaponRentalPopUpReferences.h"

#include "ads/AdsManager.h"

namespace game {

void WeaponRentalPopUpReferences::SetWeaponType(WeaponPickupType kind) {
  currentPopUpWeapon = kind;
  rentalButtonAdManager->weaponPickup = kind;
  switch (kind) {
    case WeaponPickupType::EnergyGun:
      weaponIcon->sprite = energyGun;
      break;
    case WeaponPickupType::VoidGun:
      weaponIcon->sprite = voidGun;
      break;
    case WeaponPickupType::LaserSniper:
      weaponIcon->sprite = laserSniper;
      break;
    default:
      break;  // the last weapon's picture stays
  }
}

}  // namespace game
