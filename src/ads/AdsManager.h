// A reward button: the revive and ammunition buttons of the in-level pop-ups,
// the grenade offer, the power-up and weapon variant buttons of the power-up
// screen and the rent button of the special weapon pop-up (the death pop-up's
// restart buttons use it too). A press pays at once when the caller-ID
// partnership has switched ads off or the item is free or earned today;
// otherwise it asks the ads client to show the rewarded ad and pays as soon
// as that request returns, whether or not an ad was shown.
//
// Paying touches the player character, the stored data, the power-up screen
// and the pop-ups, and counts the watch for analytics. A target that is not
// there (no player, no gun in hand, no power-up screen) ends the press with
// a missing-reference error that the host logs. Holds no reward state: each
// press pays at most once, synchronously.
//
// Lives with its button (the in-level pop-ups live for the whole run, the
// power-up screen's buttons with their scene); `delayedReset` ends with the
// scene load or when the button's object goes. Main thread only.
#pragma once

#include "ads/AdType.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "weapons/WeaponPickupType.h"

namespace engine {
class TimedRoutine;
}

namespace game {

class UIManager;

class AdsManager final : public engine::Component {
 public:
  AdsManager() = default;
  AdsManager(const AdsManager&) = default;

  // The reward this button pays.
  AdType adType = AdType::Death;

 private:
  // The button this component sits behind; set in the scene, read by nothing.
  [[maybe_unused]] engine::Ref<engine::Button> myButton;

 public:
  // Set by the rental pop-up to the weapon it offers.
  WeaponPickupType weaponPickup = WeaponPickupType::None;

  // The button's click: pays at once (ads off, or a free or earned item) or
  // after the rewarded ad's show request.
  void ShowAd();
  // The payout after an ad: 15 shots, 8 seconds of invincibility.
  void RewardCases();
  // The payout without an ad: a full clip, 3 seconds of invincibility.
  void RewardWithoutAd();
  // Shows the rewarded ad and pays with `RewardCases`, without the checks of `ShowAd`.
  void ShowInterstitialAd();
  // Loads the active scene again by its build index and closes the death pop-up.
  void RestartLevel();
  // An ammunition button hides itself; any other restarts the level 2 seconds later.
  void HideAdButton();

 protected:
  void onFirstFrame() override;

 private:
  // The ads-off payout: the power-up screen's own grant for `PowerUp` and
  // `Weapon`, the after-ad payout for the rest.
  void RewardWithoutAds();
  void RewardFunction(AdType type);
  // Waits 2 seconds of game time, then loads the active scene again by name.
  engine::TimedRoutine delayedReset();

  // What the road after an ad (`RewardCases`) and the road without one
  // (`RewardFunction`) pay differently.
  struct Road;
  static const Road kAfterAd;
  static const Road kWithoutAd;
  // Pays the reward of `type` by `road`, as the one table of payouts says;
  // false for a kind no button pays.
  bool Pay(AdType type, const Road& road);

  // The payouts, one per reward kind; the road gives the figures and the
  // extra log line where the two roads differ.
  void RevivePlayer(const Road& road);
  void AddAmmo(const Road& road);
  void GrantGrenade(const Road& road);
  void GrantPowerUp(const Road& road);
  void GrantWeapon(const Road& road);
  void RentWeapon(const Road& road);

  // The interface root, for its ad pop-ups; found at the first frame.
  engine::Ref<UIManager> UI;
};

}  // namespace game
