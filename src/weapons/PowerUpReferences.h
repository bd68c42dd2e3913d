// The power-up screen's controller: the stored power-up and unlock flags (a
// cache refreshed from the stored data), the daily wipe of everything earned
// on an earlier day, the lock images and "equipped" labels of the buttons,
// the grenade offer pop-up, and which pistol and rifle variant the player
// takes into levels. Registered with the service locator at its first frame;
// lives with the menu scene, every load of it starts afresh. Main thread only.
#pragma once

#include <cstdint>

#include "core/StoredKey.h"
#include "core/StoredKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUps.h"
#include "weapons/WeaponElement.h"
#include "weapons/WeaponType.h"

namespace game {

class PowerUpReferences final : public engine::Component {
  // The table of every item names the buttons and earned fields below.
  friend class PowerUpTable;

 public:
  PowerUpReferences() = default;
  PowerUpReferences(const PowerUpReferences&) = default;

  static constexpr const StoredKey& grenadeKey = StoredKeys::GrenadeEnabled;
  static constexpr const StoredKey& ExtraHealthKey = StoredKeys::ExtraHealthEnabled;
  static constexpr const StoredKey& SpeedKey = StoredKeys::SpeedEnabled;
  static constexpr const StoredKey& ExtraDamageKey = StoredKeys::ExtraDamageEnabled;
  static constexpr const StoredKey& LastDayWatched = StoredKeys::LastDayWatched;
  static constexpr const StoredKey& SecondPistolKey = StoredKeys::SecondPistolUnlocked;
  static constexpr const StoredKey& ThirdPistolKey = StoredKeys::ThirdPistolUnlocked;
  static constexpr const StoredKey& SecondRifleKey = StoredKeys::SecondRifleUnlocked;
  static constexpr const StoredKey& ThirdRifleKey = StoredKeys::ThirdRifleUnlocked;
  static constexpr const StoredKey& CurrentPistol = StoredKeys::CurrentEquippedPistol;
  static constexpr const StoredKey& CurrentRifle = StoredKeys::CurrentEquippedRifle;

  // What each power-up multiplies in a level (applied by the combat hooks).
  static constexpr float speedIncrease = 1.2f;
  static constexpr float extraDamageIncrease = 1.2f;
  static constexpr float extraHealthIncrease = 1.2f;

  engine::Ref<PowerUpElement> extraHealthPowerUp;
  engine::Ref<PowerUpElement> extraDamagePowerUp;
  engine::Ref<PowerUpElement> speedPowerUp;
  engine::Ref<PowerUpElement> pistolDefaultPowerUp;
  engine::Ref<PowerUpElement> pistolOnePowerUp;
  engine::Ref<PowerUpElement> pistolTwoPowerUp;
  engine::Ref<PowerUpElement> rifleDefaultPowerUp;
  engine::Ref<PowerUpElement> rifleOnePowerUp;
  engine::Ref<PowerUpElement> rifleTwoPowerUp;
  std::int32_t currentPistol = 0;  // pistol variant taken into levels (0 … 2)
  std::int32_t currentRifle = 0;   // rifle variant taken into levels (0 … 2)
  WeaponType lastPressed = WeaponType::Pistol;
  engine::Ref<engine::GameObject> grenadePopUp;
  engine::Ref<engine::GameObject> rewardRequestCanvas;  // the offer to watch an ad
  // Kept as spelt: the level select's content and the tests wire this member by name.
  engine::Ref<engine::GameObject> rewardRecievedCanvas;  // "grenades received"

  // True when the last reward was not earned today (day of the year only).
  bool ShouldShowPowerUpPopUP();
  // Opens the grenade pop-up on its request page and refreshes the screen.
  void InitReward();
  // Wipes every power-up and unlock; the pistol and rifle go back to variant 0.
  void ResetAllPowerUps();
  // Hides the element's lock image (when it has one) and grants its item.
  void RewardedScreen(const PowerUpElement& element);
  // Turns the grenade pop-up to its received page.
  void RewardedScreen();
  void RewardedScreenWeapon(const WeaponElement& element);
  // True when `item` can be granted without an ad: earned today already, a
  // default weapon, or nothing.
  bool ShouldWatchAdForThisPowerUp(PowerUps item) const;
  void EnablePowerPopUp();
  void DisablePowerPopUp();

  // Whether a reward was earned today, as last checked or granted.
  bool IsDayRewardEarned() const { return dayRewardEarned; }

 protected:
  // Registers, runs the daily check (wiping on a new day), refreshes the screen.
  void onFirstFrame() override;

 private:
  // Reloads the flags and variants from the stored data, then the lock images
  // and labels.
  void CheckPowerUpStatus();
  // Kept as spelt on purpose (the power-up screen's established name); do not correct.
  void ActivteReward(PowerUps item);
  // Kept as spelt on purpose (the power-up screen's established name); do not correct.
  void SetEquipedLabelOnWeapons();
  void SaveCurrentWeaponData(WeaponType type, std::int32_t variant);
  // Today's day of the year, 1 … 366.
  int Today() const;

  bool dayRewardEarned = false;
  bool extraHealthEarned = false;
  bool speedEarned = false;
  bool grenadeEarned = false;
  bool extraDamageEarned = false;
  bool pistolOneEarned = false;
  // Kept as spelt on purpose (the power-up screen's established name); do not correct.
  bool pistolTwtoEarned = false;
  bool rifleOneEarned = false;
  bool rifleTwoEarned = false;
};

}  // namespace game
