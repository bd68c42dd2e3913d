// One rewarded ad loaded by the SDK. `show` takes the screen for the ad's
// turn (the SDK's `showSeconds`, in game or real time as set); when the turn
// ends the reward callback runs, then the "closed" handlers. An ad is shown
// at most once: afterwards, and after `destroy`, `canShowAd()` is false and
// `show` opens nothing but the "failed to open" handlers with an error. A
// showing can also fail to open when the SDK is told to fail the next one.
// Handlers and the reward callback run on the main thread when the SDK
// delivers its events there, otherwise on the SDK's own thread.
// Made by `MobileAds::loadRewardedAd`; the game holds it by shared pointer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdsTypes.h"

namespace adsdk {

class MobileAds;

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  virtual bool canShowAd() const = 0;
  // Shows the ad; returns at once. `onUserEarnedReward` may be empty.
  virtual void show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
  // Releases the ad: it can no longer be shown.
  virtual void destroy() = 0;
  virtual std::optional<ResponseInfo> responseInfo() const = 0;

  // The ad's two notifications; handlers run in the order added.
  virtual void addClosedHandler(std::function<void()> handler) = 0;
  virtual void addFailedToOpenHandler(std::function<void(const AdError&)> handler) = 0;
};

}  // namespace adsdk
