#include "weapons/PowerUpReferences.h"

#include "ads/AnalyticsManager.h"
#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "weapons/PowerUpTable.h"

namespace game {

namespace {

using Row = PowerUpTable::Row;

// Shows a lock image while its item is not earned, hides it once it is; a
// button without a lock image is skipped.
void ShowLockUnlessEarned(const PowerUpElement& button, bool earned) {
  if (button.powerUpImage) button.powerUpImage->setActive(!earned);
}

// A row whose item is locked until earned and has its own button.
bool HasLockedButton(const Row& row) {
  return row.key != nullptr && row.button != nullptr;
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
  // Needed when the branch above is skipped: on a same-day load nothing else has filled the flags
  // and variants from the stored data.
  CheckPowerUpStatus();
}

// More than a query: it also refreshes dayRewardEarned, which IsDayRewardEarned reports. With day
// 40 stored and today 41 the flag becomes false and the result is true; after a grant on day 41 it
// is the other way round.
bool PowerUpReferences::ShouldShowPowerUpPopUP() {
  const int today = Today();
  dayRewardEarned = LastDayWatched.Read() == today;
  return LastDayWatched.Read() != today;
}

// Puts the request page in front and the received page away, since an earlier reward may have left
// the pop-up on the latter.
void PowerUpReferences::InitReward() {
  grenadePopUp->setActive(true);
  rewardRequestCanvas->setActive(true);
  rewardRecievedCanvas->setActive(false);
  CheckPowerUpStatus();
}

void PowerUpReferences::ResetAllPowerUps() {
  // Every daily flag in the table's order, then the carried variants.
  for (const Row& row : PowerUpTable::kRows) {
    if (row.reset == PowerUpTable::Reset::Daily) row.key->Write(0);
  }
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) carried.key->Write(0);

  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) this->*carried.current = 0;
  dayRewardEarned = false;
  for (const Row& row : PowerUpTable::kRows) {
    if (row.reset == PowerUpTable::Reset::Daily) this->*row.earned = false;
  }

  LastDayWatched.Write(0);

  for (const Row& row : PowerUpTable::kRows) {
    if (row.reset == PowerUpTable::Reset::Daily && row.button) {
      (this->*row.button)->powerUpImage->setActive(true);
    }
  }

  CheckPowerUpStatus();
  SetEquipedLabelOnWeapons();
}

void PowerUpReferences::CheckPowerUpStatus() {
  // Kept as spelt: this log line is looked for as it stands (tests, log readers).
  engine::Log::info("PoweUp status updated");

  for (const Row& row : PowerUpTable::kRows) {
    if (row.key) this->*row.earned = row.key->Read() == 1;
  }
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) {
    this->*carried.current = carried.key->Read();
  }

  for (const Row& row : PowerUpTable::kRows) {
    if (HasLockedButton(row)) ShowLockUnlessEarned(*(this->*row.button), this->*row.earned);
  }

  SetEquipedLabelOnWeapons();
}

void PowerUpReferences::ActivteReward(PowerUps item) {
  // `None` and a value outside the table grant nothing.
  if (const Row* row = PowerUpTable::Find(item)) {
    if (row->key) this->*row->earned = true;
    // The lock goes before the flag is stored.
    if (HasLockedButton(*row)) (this->*row->button)->powerUpImage->setActive(false);
    const auto report = [&] { AnalyticsManager::Instance->SendPowerUpVideoForWeapons(item); };
    if (row->report == PowerUpTable::Report::BeforeFlag) report();
    if (row->key) row->key->Write(1);
    if (row->report == PowerUpTable::Report::AfterFlag) report();
    // Earning a weapon variant also equips it.
    if (row->effect == PowerUpTable::Effect::Equips)
      SaveCurrentWeaponData(row->weapon, row->variant);
  }
  // Every grant, nothing included, marks today as a reward day.
  dayRewardEarned = true;
  LastDayWatched.Write(Today());
}

void PowerUpReferences::SaveCurrentWeaponData(WeaponType type, std::int32_t variant) {
  const PowerUpTable::Carried& carried = PowerUpTable::CarriedOf(type);
  this->*carried.current = variant;
  carried.key->Write(variant);
  SetEquipedLabelOnWeapons();
}

void PowerUpReferences::SetEquipedLabelOnWeapons() {
  // By each carried weapon's variant, the label of exactly one of its
  // buttons; a variant the screen does not offer leaves them as they are.
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) {
    const std::int32_t current = this->*carried.current;
    const std::int32_t count = PowerUpTable::VariantCount(carried.weapon);
    if (current < 0 || current >= count) continue;
    for (std::int32_t variant = 0; variant < count; ++variant) {
      (this->*PowerUpTable::VariantButton(carried.weapon, variant))
          ->equipedObject->setActive(variant == current);
    }
  }
}

// Hides the image of the pressed element itself, which need not be one of the buttons this
// controller refers to.
void PowerUpReferences::RewardedScreen(const PowerUpElement& element) {
  if (element.powerUpImage) element.powerUpImage->setActive(false);
  ActivteReward(element.powerUpType);
}

void PowerUpReferences::RewardedScreen() {
  rewardRequestCanvas->setActive(false);
  rewardRecievedCanvas->setActive(true);
}

// A WeaponElement carries no lock image, so the grant alone hides the lock on the matching
// power-up button.
void PowerUpReferences::RewardedScreenWeapon(const WeaponElement& element) {
  ActivteReward(element.powerUpType);
}

bool PowerUpReferences::ShouldWatchAdForThisPowerUp(PowerUps item) const {
  // Nothing to pay for: a default weapon, `None` or a value outside the table.
  const Row* row = PowerUpTable::Find(item);
  return row == nullptr || row->key == nullptr || this->*row->earned;
}

void PowerUpReferences::EnablePowerPopUp() {
  grenadePopUp->setActive(true);
  InitReward();
}

void PowerUpReferences::DisablePowerPopUp() {
  grenadePopUp->setActive(false);
}

}  // namespace game
