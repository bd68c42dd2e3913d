#include "weapons/PowerUpReferences.h"

#include "ads/AnalyticsManager.h"
#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

// Shows a lock image while its item is not earned, hides it once it is; a
// button without a lock image is skipped.
void ShowLockUnlessEarned(const PowerUpElement& button, bool earned) {
  if (button.powerUpImage) button.powerUpImage->setActive(!earned);
}

// Shows the label of variant `variant` among three buttons and hides the
// other two; a variant outside 0 … 2 leaves all three as they are.
void LabelOneOf(std::int32_t variant, const engine::Ref<PowerUpElement>& first,
                const engine::Ref<PowerUpElement>& second,
                const engine::Ref<PowerUpElement>& third) {
  if (variant < 0 || variant > 2) return;
  first->equipedObject->setActive(variant == 0);
  second->equipedObject->setActive(variant == 1);
  third->equipedObject->setActive(variant == 2);
}

}  // namespace

int PowerUpReferences::Today() const {
  return engine().time().localDayOfYear();
}

void PowerUpReferences::onFirstFrame() {
  Locator::Add(this, false);
  if (ShouldShowPowerUpPopUP()) {
    InitReward();
    ResetAllPowerUps();
  }
  CheckPowerUpStatus();
}

bool PowerUpReferences::ShouldShowPowerUpPopUP() {
  const int today = Today();
  dayRewardEarned = LastDayWatched.Read() == today;
  return LastDayWatched.Read() != today;
}

void PowerUpReferences::InitReward() {
  grenadePopUp->setActive(true);
  rewardRequestCanvas->setActive(true);
  rewardRecievedCanvas->setActive(false);
  CheckPowerUpStatus();
}

void PowerUpReferences::ResetAllPowerUps() {
  for (const StoredKey* key :
       {&ExtraHealthKey, &SpeedKey, &grenadeKey, &ExtraDamageKey, &SecondPistolKey, &ThirdPistolKey,
        &SecondRifleKey, &ThirdRifleKey, &CurrentPistol, &CurrentRifle}) {
    key->Write(0);
  }

  currentPistol = 0;
  currentRifle = 0;
  dayRewardEarned = false;
  extraHealthEarned = false;
  speedEarned = false;
  grenadeEarned = false;
  extraDamageEarned = false;
  pistolOneEarned = false;
  pistolTwtoEarned = false;
  rifleOneEarned = false;
  rifleTwoEarned = false;

  LastDayWatched.Write(0);

  for (const engine::Ref<PowerUpElement>* button :
       {&extraHealthPowerUp, &extraDamagePowerUp, &speedPowerUp, &pistolOnePowerUp,
        &pistolTwoPowerUp, &rifleOnePowerUp, &rifleTwoPowerUp}) {
    (*button)->powerUpImage->setActive(true);
  }

  CheckPowerUpStatus();
  SetEquipedLabelOnWeapons();
}

void PowerUpReferences::CheckPowerUpStatus() {
  // Kept as spelt: this log line is looked for as it stands (tests, log readers).
  engine::Log::info("PoweUp status updated");

  extraHealthEarned = ExtraHealthKey.Read() == 1;
  speedEarned = SpeedKey.Read() == 1;
  grenadeEarned = grenadeKey.Read() == 1;
  extraDamageEarned = ExtraDamageKey.Read() == 1;
  pistolOneEarned = SecondPistolKey.Read() == 1;
  pistolTwtoEarned = ThirdPistolKey.Read() == 1;
  rifleOneEarned = SecondRifleKey.Read() == 1;
  rifleTwoEarned = ThirdRifleKey.Read() == 1;

  currentPistol = CurrentPistol.Read();
  currentRifle = CurrentRifle.Read();

  ShowLockUnlessEarned(*extraHealthPowerUp, extraHealthEarned);
  ShowLockUnlessEarned(*speedPowerUp, speedEarned);
  ShowLockUnlessEarned(*extraDamagePowerUp, extraDamageEarned);
  ShowLockUnlessEarned(*pistolOnePowerUp, pistolOneEarned);
  ShowLockUnlessEarned(*pistolTwoPowerUp, pistolTwtoEarned);
  ShowLockUnlessEarned(*rifleOnePowerUp, rifleOneEarned);
  ShowLockUnlessEarned(*rifleTwoPowerUp, rifleTwoEarned);

  SetEquipedLabelOnWeapons();
}

void PowerUpReferences::ActivteReward(PowerUps item) {
  switch (item) {
    case PowerUps::ExtraHealth:
      extraHealthEarned = true;
      extraHealthPowerUp->powerUpImage->setActive(false);
      ExtraHealthKey.Write(1);
      break;
    case PowerUps::Speed:
      speedEarned = true;
      speedPowerUp->powerUpImage->setActive(false);
      SpeedKey.Write(1);
      break;
    case PowerUps::Grenade:
      grenadeEarned = true;
      grenadeKey.Write(1);
      AnalyticsManager::Instance->SendPowerUpVideoForWeapons(item);
      break;
    case PowerUps::ExtraDamage:
      extraDamageEarned = true;
      extraDamagePowerUp->powerUpImage->setActive(false);
      ExtraDamageKey.Write(1);
      break;
    case PowerUps::SecondPistol:
      pistolOneEarned = true;
      pistolOnePowerUp->powerUpImage->setActive(false);
      SecondPistolKey.Write(1);
      AnalyticsManager::Instance->SendPowerUpVideoForWeapons(item);
      SaveCurrentWeaponData(WeaponType::Pistol, 1);
      break;
    case PowerUps::ThirdPistol:
      pistolTwtoEarned = true;
      pistolTwoPowerUp->powerUpImage->setActive(false);
      AnalyticsManager::Instance->SendPowerUpVideoForWeapons(item);
      ThirdPistolKey.Write(1);
      SaveCurrentWeaponData(WeaponType::Pistol, 2);
      break;
    case PowerUps::SecondRifle:
      rifleOneEarned = true;
      rifleOnePowerUp->powerUpImage->setActive(false);
      AnalyticsManager::Instance->SendPowerUpVideoForWeapons(item);
      SecondRifleKey.Write(1);
      SaveCurrentWeaponData(WeaponType::Rifle, 1);
      break;
    case PowerUps::ThirdRifle:
      rifleTwoEarned = true;
      rifleTwoPowerUp->powerUpImage->setActive(false);
      AnalyticsManager::Instance->SendPowerUpVideoForWeapons(item);
      ThirdRifleKey.Write(1);
      SaveCurrentWeaponData(WeaponType::Rifle, 2);
      break;
    case PowerUps::DefaultPistol:
      SaveCurrentWeaponData(WeaponType::Pistol, 0);
      break;
    case PowerUps::DefaultRifle:
      SaveCurrentWeaponData(WeaponType::Rifle, 0);
      break;
    case PowerUps::None:
      break;
  }
  // Every grant, nothing included, marks today as a reward day.
  dayRewardEarned = true;
  LastDayWatched.Write(Today());
}

void PowerUpReferences::SaveCurrentWeaponData(WeaponType type, std::int32_t variant) {
  switch (type) {
    case WeaponType::Rifle:
      currentRifle = variant;
      CurrentRifle.Write(variant);
      break;
    case WeaponType::Pistol:
      currentPistol = variant;
      CurrentPistol.Write(variant);
      break;
  }
  SetEquipedLabelOnWeapons();
}

void PowerUpReferences::SetEquipedLabelOnWeapons() {
  LabelOneOf(currentPistol, pistolDefaultPowerUp, pistolOnePowerUp, pistolTwoPowerUp);
  LabelOneOf(currentRifle, rifleDefaultPowerUp, rifleOnePowerUp, rifleTwoPowerUp);
}

void PowerUpReferences::RewardedScreen(const PowerUpElement& element) {
  if (element.powerUpImage) element.powerUpImage->setActive(false);
  ActivteReward(element.powerUpType);
}

void PowerUpReferences::RewardedScreen() {
  rewardRequestCanvas->setActive(false);
  rewardRecievedCanvas->setActive(true);
}

void PowerUpReferences::RewardedScreenWeapon(const WeaponElement& element) {
  ActivteReward(element.powerUpType);
}

bool PowerUpReferences::ShouldWatchAdForThisPowerUp(PowerUps item) const {
  switch (item) {
    case PowerUps::ExtraHealth:
      return extraHealthEarned;
    case PowerUps::Speed:
      return speedEarned;
    case PowerUps::Grenade:
      return grenadeEarned;
    case PowerUps::ExtraDamage:
      return extraDamageEarned;
    case PowerUps::SecondPistol:
      return pistolOneEarned;
    case PowerUps::ThirdPistol:
      return pistolTwtoEarned;
    case PowerUps::SecondRifle:
      return rifleOneEarned;
    case PowerUps::ThirdRifle:
      return rifleTwoEarned;
    case PowerUps::None:
    case PowerUps::DefaultPistol:
    case PowerUps::DefaultRifle:
      return true;
  }
  // Nothing to pay for: a value outside the list grants nothing.
  return true;
}

void PowerUpReferences::EnablePowerPopUp() {
  grenadePopUp->setActive(true);
  InitReward();
}

void PowerUpReferences::DisablePowerPopUp() {
  grenadePopUp->setActive(false);
}

}  // namespace game
