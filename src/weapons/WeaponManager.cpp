/*
 * Keeps the driver's weapon slots, the visible gun objects and the HUD in step as the player's
 * loadout changes. SetUpWeapons reads the stored variants and fills the pistol and rifle slots;
 * EquipSpecialWeapon puts a rental into the third slot or returns to the player's own weapon. Two
 * fields link these calls: `rentedOut_` is the gun whose ammunition onLateFrame watches, and
 * `currentWeapon` is the number to draw again afterwards. RememberOwnWeapon has to run before the
 * driver is told to switch, since it reads the driver's requested weapon.
 */
#include "weapons/WeaponManager.h"

#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/Firearm.h"
#include "ui/GameplayReferences.h"
#include "ui/UIManager.h"

namespace game {

namespace {

constexpr std::size_t kPistolSlot = 0;
constexpr std::size_t kRifleSlot = 1;
constexpr std::size_t kSpecialSlot = 2;
constexpr int kPistolNumber = 1;
constexpr int kRifleNumber = 2;
constexpr int kSpecialWeaponNumber = 3;

// Adding and removing both build their callback here, so both name the same method on the same
// object.
engine::Callback<engine::Scene, engine::LoadMode> SceneLoadedHandler(WeaponManager* loadout) {
  return engine::Callback<engine::Scene,
                          engine::LoadMode>::bind<&WeaponManager::OnLevelFinishedLoading>(loadout);
}

}  // namespace

void WeaponManager::onEnabled() {
  engine().scenes().sceneLoaded().add(SceneLoadedHandler(this));
}

void WeaponManager::onDisabled() {
  engine().scenes().sceneLoaded().remove(SceneLoadedHandler(this));
}

void WeaponManager::OnLevelFinishedLoading(engine::Scene scene, engine::LoadMode mode) {
  (void)scene;
  (void)mode;
}

void WeaponManager::onLateFrame() {
  const kit::Firearm* rental = rentedOut_.tryGet();
  if (!rental || rental->ammoCount > 0) return;
  // In hand and staying there, its own late frame gives it back (or a
  // pop-up over the level holds it until it closes).
  const bool keptInHand =
      motor->gunInHand().refersTo(*rental) && motor->requestedWeapon() == motor->currentWeapon();
  if (keptInHand) return;
  // The slots are filled again before a weapon is drawn from them. The second call empties
  // `rentedOut_`, so the next late frame returns at the first check and a rental is given back
  // only once.
  SetUpWeapons();
  EquipSpecialWeapon(WeaponPickupType::None);
}

void WeaponManager::FillSlot(std::size_t index, const engine::Ref<engine::GameObject>& weapon,
                             const engine::Ref<engine::GameObject>* holster) {
  kit::WeaponSlot& slot = motor->weapons.at(index);
  slot.weaponObject = weapon;
  // Without a holster the slot keeps the one it has, as for the pistols and special weapons.
  if (holster) slot.holsterObject = *holster;
}

void WeaponManager::RememberOwnWeapon() {
  // The one in hand, or the one on its way (the level's opening draw, a
  // switch the player asked for): that is what the player chose.
  const int chosen = motor->requestedWeapon();
  // With the rifle in hand, a first rental stores 2. A second rental taken over it finds 3
  // requested, so the 2 stays and the rifle comes back at the end.
  if (chosen == kPistolNumber || chosen == kRifleNumber) {
    currentWeapon = chosen;
  } else if (currentWeapon != kPistolNumber && currentWeapon != kRifleNumber) {
    // A special weapon or nothing in hand, and no pistol or rifle known from
    // before: the pistol.
    currentWeapon = kPistolNumber;
  }
}

void WeaponManager::SetUpWeapons() {
  switch (StoredKeys::CurrentEquippedPistol.Read()) {
    case 2:
      FillSlot(kPistolSlot, thirdPistol, nullptr);
      secondPistol->setActive(false);
      defaultPistol->setActive(false);
      thirdPistol->setActive(true);
      break;
    case 1:
      FillSlot(kPistolSlot, secondPistol, nullptr);
      secondPistol->setActive(true);
      defaultPistol->setActive(false);
      thirdPistol->setActive(false);
      break;
    default:
      break;  // the scene's default pistol stays
  }

  // A rifle variant has its own holder, so gun and holder are switched together.
  switch (StoredKeys::CurrentEquippedRifle.Read()) {
    case 2:
      FillSlot(kRifleSlot, thirdRifle, &thirdRifleHolder);
      secondRifle->setActive(false);
      defaultRifle->setActive(false);
      thirdRifle->setActive(true);
      secondRifleHolder->setActive(false);
      defaultRifleHolder->setActive(false);
      thirdRifleHolder->setActive(true);
      break;
    case 1:
      secondRifle->setActive(true);
      defaultRifle->setActive(false);
      thirdRifle->setActive(false);
      FillSlot(kRifleSlot, secondRifle, &secondRifleHolder);
      secondRifleHolder->setActive(true);
      defaultRifleHolder->setActive(false);
      thirdRifleHolder->setActive(false);
      break;
    default:
      break;  // the scene's default rifle stays
  }
}

void WeaponManager::EquipSpecialWeapon(WeaponPickupType kind) {
  const engine::Ref<engine::GameObject>* chosen = nullptr;
  switch (kind) {
    case WeaponPickupType::EnergyGun:
      chosen = &energyGunWeapon;
      break;
    case WeaponPickupType::VoidGun:
      chosen = &voidGunWeapon;
      break;
    case WeaponPickupType::LaserSniper:
      chosen = &laserSniperWeapon;
      break;
    default:
      break;
  }

  if (chosen) {
    FillSlot(kSpecialSlot, *chosen, nullptr);
    rentedOut_ = GetSpecialWeapon(kind);
    // Must precede the switch to number 3, or the pistol or rifle being left would go unrecorded.
    RememberOwnWeapon();
    motor->selectWeapon(kSpecialWeaponNumber);
    // Compares the addresses of the fields, so exactly one of the three guns is shown.
    laserSniperWeapon->setActive(chosen == &laserSniperWeapon);
    energyGunWeapon->setActive(chosen == &energyGunWeapon);
    voidGunWeapon->setActive(chosen == &voidGunWeapon);
    secondPistol->setActive(false);
    defaultPistol->setActive(false);
    thirdPistol->setActive(false);
  } else {
    rentedOut_ = {};
    // Still 0 if no own weapon was ever remembered, which leaves the hand empty.
    motor->selectWeapon(currentWeapon);
  }

  Locator::Get<UIManager>()->Gameplay()->EquipSpecialWeapon(kind);
}

engine::Ref<kit::Firearm> WeaponManager::GetSpecialWeapon(WeaponPickupType kind) const {
  switch (kind) {
    case WeaponPickupType::EnergyGun:
      return energyGunWeapon->getComponent<kit::Firearm>();
    case WeaponPickupType::VoidGun:
      return voidGunWeapon->getComponent<kit::Firearm>();
    case WeaponPickupType::LaserSniper:
      return laserSniperWeapon->getComponent<kit::Firearm>();
    default:
      return {};
  }
}

void WeaponManager::EquipWeapon() {
  // Lets a later EquipSpecialWeapon with `None` draw this weapon again. The slots and `rentedOut_`
  // stay as they are, so a rental put away here is still watched.
  RememberOwnWeapon();
  motor->selectWeapon(0);
  laserSniperWeapon->setActive(false);
  energyGunWeapon->setActive(false);
  voidGunWeapon->setActive(false);
  secondPistol->setActive(false);
  defaultPistol->setActive(true);
  thirdPistol->setActive(false);
}

}  // namespace game
