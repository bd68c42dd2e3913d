#include "ads/AdsManager.h"

#include <array>
#include <cstdint>

#include "ads/ANRSupervisorManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/GoogleMobAds.h"
#include "ads/UIAdManager.h"
#include "callerid/SyncMeController.h"
#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Firearm.h"
#include "ui/UIManager.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

// Shots an ammunition ad adds; the free refill gives a whole clip instead.
constexpr std::int32_t kAdShots = 15;
// The death pop-up's restart waits this long in game time.
constexpr double kResetDelaySeconds = 2.0;

engine::Ref<kit::CharacterDriver> Player() {
  return Locator::Get<kit::CharacterDriver>();
}

engine::Ref<PowerUpReferences> PowerUpScreen() {
  return Locator::Get<PowerUpReferences>();
}

}  // namespace

// The revive, ammunition and rental payouts and `RestartLevel` all go through `UI`, so they need
// this to have run. The grenade, power-up and weapon payouts do not use it.
void AdsManager::onFirstFrame() {
  UI = engine().findObjectOfType<UIManager>();
}

// ---- pressing ----

void AdsManager::ShowAd() {
  if (SyncMeController::IsSyncMeSetupDone() && !SyncMeController::AdsDisabled()) {
    RewardWithoutAds();
    return;
  }
  if (adType == AdType::PowerUp || adType == AdType::Weapon) {
    const engine::Ref<PowerUpElement> element = getComponent<PowerUpElement>();
    // Earned today already, a default weapon or nothing: re-selected for free.
    if (PowerUpScreen()->ShouldWatchAdForThisPowerUp(element->powerUpType)) {
      RewardFunction(adType);
      return;
    }
  }
  engine::Log::info("AD________");
  ShowInterstitialAd();
}

// The supervisor is resumed just for the length of the show request and stopped before the payout
// runs.
void AdsManager::ShowInterstitialAd() {
  ANRSupervisorManager::Start();
  GoogleMobAds::instance->ShowRewardedAd();
  ANRSupervisorManager::Stop();
  // The show request returns before the ad has played; the reward does not
  // wait for it, nor for whether an ad was there at all.
  RewardCases();
}

void AdsManager::RewardWithoutAd() {
  RewardFunction(adType);
}

// For `PowerUp` and `Weapon` both tables lead to the same grant. The other kinds get the after-ad
// amounts here, so an ammunition button adds 15 shots and not a whole clip.
void AdsManager::RewardWithoutAds() {
  if (adType == AdType::PowerUp || adType == AdType::Weapon) {
    RewardFunction(adType);
  } else {
    RewardCases();
  }
}

// ---- the payouts ----

struct AdsManager::Road {
  float reviveSeconds;  // invincibility after a revive
  bool wholeClip;       // an ammunition refill gives a whole clip, not 15 shots
  bool logInterface;    // a rental logs the interface root and its pop-ups
};

const AdsManager::Road AdsManager::kAfterAd{
    .reviveSeconds = 8.0f, .wholeClip = false, .logInterface = true};
const AdsManager::Road AdsManager::kWithoutAd{
    .reviveSeconds = 3.0f, .wholeClip = true, .logInterface = false};

bool AdsManager::Pay(AdType type, const Road& road) {
  struct Payout {
    AdType type;
    void (AdsManager::*pay)(const Road&);
  };
  static constexpr std::array<Payout, 6> kPayouts = {{
      {AdType::Death, &AdsManager::RevivePlayer},
      {AdType::Ammo, &AdsManager::AddAmmo},
      {AdType::Grenade, &AdsManager::GrantGrenade},
      {AdType::PowerUp, &AdsManager::GrantPowerUp},
      {AdType::Weapon, &AdsManager::GrantWeapon},
      {AdType::PickupWeapon, &AdsManager::RentWeapon},
  }};
  for (const Payout& payout : kPayouts) {
    if (payout.type != type) continue;
    (this->*payout.pay)(road);
    return true;
  }
  return false;
}

void AdsManager::RewardCases() {
  // A kind this button cannot pay: nothing, silently.
  Pay(adType, kAfterAd);
}

void AdsManager::RewardFunction(AdType type) {
  if (!Pay(type, kWithoutAd)) engine::Log::info("Incorrect ad type");
}

// ---- each kind's payout ----

void AdsManager::RevivePlayer(const Road& road) {
  const engine::Ref<kit::CharacterDriver> driver = Player();
  const engine::Ref<kit::CharacterVitality> vitality =
      driver->getComponent<kit::CharacterVitality>();
  vitality->isDead = false;
  driver->isAlive = true;
  driver->getComponent<kit::CombatActor>()->revive();
  vitality->takesDamage = false;
  vitality->health = vitality->maxHealth;
  // Damage intake comes back on by itself once the time has passed.
  vitality->makeInvincible(road.reviveSeconds);
  engine::Log::info("Death ad watched");
  UI->UIAdManager()->DisableDeathPopUp();  // also resumes the level
  AnalyticsManager::Instance->IncrementDeathWatches();
}

void AdsManager::AddAmmo(const Road& road) {
  const engine::Ref<kit::Firearm> gun = Player()->gunInHand();
  gun->ammoCount += road.wholeClip ? gun->clipSize : kAdShots;
  engine::Log::info("Ammo ad watched");
  UI->UIAdManager()->DisableAmmoPopUp();
  AnalyticsManager::Instance->IncrementAmmoWatches();
}

void AdsManager::GrantGrenade(const Road&) {
  StoredKeys::GrenadeEnabled.Write(1);
  StoredKeys::LastDayWatched.Write(engine().time().localDayOfYear());
  PowerUpScreen()->RewardedScreen(*getComponent<PowerUpElement>());
  engine::Log::info("Grenade ad watched");
  PowerUpScreen()->RewardedScreen();
  AnalyticsManager::Instance->CustomEvent("Grenade ad Watched");
}

void AdsManager::GrantPowerUp(const Road&) {
  engine::Log::info("PowerUp ad watched");
  PowerUpScreen()->RewardedScreen(*getComponent<PowerUpElement>());
  StoredKeys::LastDayWatched.Write(engine().time().localDayOfYear());
}

void AdsManager::GrantWeapon(const Road& road) {
  engine::Log::info("Weapon ad watched");
  GrantPowerUp(road);
}

void AdsManager::RentWeapon(const Road& road) {
  engine::Log::info("Pickup Weapon ad watched");
  Player()->getComponent<WeaponManager>()->EquipSpecialWeapon(weaponPickup);
  if (road.logInterface) {
    engine::Log::info(engine::formatText("UI object: {0}, UIAdManager {1}", UI, UI->UIAdManager()));
  }
  UI->UIAdManager()->DisableWeaponPickupPopUp();
}

// ---- restarting ----

void AdsManager::RestartLevel() {
  SceneManagement::Load(SceneManagement::Index());
  // The pop-up outlives the scene, so loading the level again does not remove it and it has to be
  // closed here.
  UI->UIAdManager()->DisableDeathPopUp();
}

void AdsManager::HideAdButton() {
  if (adType == AdType::Ammo) {
    gameObject().setActive(false);
  } else {
    // The routine depends on this button's object: if that goes within the two seconds, the
    // restart does not happen.
    startRoutine(delayedReset());
  }
}

engine::TimedRoutine AdsManager::delayedReset() {
  co_await engine::WaitSeconds{kResetDelaySeconds};
  // The name is read after the wait, so the scene active at that moment is the one loaded again.
  SceneManagement::Load(SceneManagement::Name());
}

}  // namespace game
