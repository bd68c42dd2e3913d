// The player's weapon loadout. Sits on the player character beside its
// CharacterDriver: puts the pistol and rifle variants chosen in the menus
// into weapon slots 0 and 1, swaps a rented special weapon into slot 2 and
// back, and tells the HUD about every special weapon change.
//
// Weapon numbers: 0 no weapon in hand, n selects slot n − 1 (pistol 1,
// rifle 2, special weapon 3). Lives as long as the player character, one
// level scene. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "weapons/WeaponPickupType.h"

namespace kit {
class CharacterDriver;
class Firearm;
}  // namespace kit

namespace game {

class WeaponManager final : public engine::Component {
 public:
  WeaponManager() = default;
  WeaponManager(const WeaponManager&) = default;

  engine::Ref<kit::CharacterDriver> motor;
  engine::Ref<engine::GameObject> defaultPistol;
  engine::Ref<engine::GameObject> secondPistol;
  engine::Ref<engine::GameObject> thirdPistol;
  engine::Ref<engine::GameObject> defaultRifle;
  engine::Ref<engine::GameObject> secondRifle;
  engine::Ref<engine::GameObject> thirdRifle;
  engine::Ref<engine::GameObject> defaultRifleHolder;
  engine::Ref<engine::GameObject> secondRifleHolder;
  engine::Ref<engine::GameObject> thirdRifleHolder;
  engine::Ref<engine::GameObject> energyGunWeapon;
  engine::Ref<engine::GameObject> laserSniperWeapon;
  engine::Ref<engine::GameObject> voidGunWeapon;

  // Puts the stored pistol and rifle variants into slots 0 and 1; variant 0
  // (or an unknown value) leaves the scene's default in place.
  void SetUpWeapons();
  // A special weapon into slot 2 and in hand; `None` (or an unknown value)
  // goes back to the player's own pistol or rifle held before, however many
  // special weapons came in between. Tells the HUD in every case.
  void EquipSpecialWeapon(WeaponPickupType kind);
  // The gun of a special weapon, or an empty Ref for `None` and unknown values.
  engine::Ref<kit::Firearm> GetSpecialWeapon(WeaponPickupType kind) const;
  // No weapon in hand, the default pistol shown (bound in the scene).
  void EquipWeapon();
  // Scene-loaded notification while enabled; changes nothing.
  void OnLevelFinishedLoading(engine::Scene scene, engine::LoadMode mode);

  // The player's own weapon to go back to (1 pistol, 2 rifle), as chosen
  // when the last special weapon was equipped; 0 before any.
  std::int32_t CurrentWeapon() const { return currentWeapon; }

 protected:
  void onEnabled() override;
  void onDisabled() override;
  // A spent rental the player is not keeping in hand (switched away from
  // under a pop-up, or its last shot fired as the switch away ended) can
  // never be drawn again: it is given back as a spent rental in hand is (the
  // player's own weapons and the one held before it), and the HUD lets its
  // bar go.
  void onLateFrame() override;

 private:
  // Slot `index` of the driver's list gets `weapon` (and `holster` when given).
  void FillSlot(std::size_t index, const engine::Ref<engine::GameObject>& weapon,
                const engine::Ref<engine::GameObject>* holster);
  // `currentWeapon` := the pistol or rifle in hand or being drawn; with
  // neither, the one remembered before, or else the pistol.
  void RememberOwnWeapon();

  std::int32_t currentWeapon = 0;
  // The special weapon equipped and not yet given back.
  engine::Ref<kit::Firearm> rentedOut_;
};

}  // namespace game
