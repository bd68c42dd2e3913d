// The rewarded-ads SDK as the game reaches it: delivery of its events on the
// main thread (an option the game switches on first), initialisation with
// the states of its mediation adapters, loading rewarded ads for an ad unit,
// and its consent service. One SDK is installed per game (kept with the
// engine running on the calling thread); until one is, `current()` raises
// std::logic_error naming what is missing.
//
// Callbacks: without `setDeliverEventsOnMainThread(true)` every callback of
// the SDK, its ads and its consent service runs on the SDK's own thread, as
// a real SDK may do; with it, each is posted to the main-thread dispatcher and
// runs at the start of the next frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdsTypes.h"

namespace adsdk {

class ConsentService;
class RewardedAd;

class MobileAds {
 public:
  using InitializationDone = std::function<void(const InitializationStatus&)>;
  using LoadDone =
      std::function<void(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error)>;

  virtual ~MobileAds() = default;

  static MobileAds& current();
  static bool installed();
  static void install(std::shared_ptr<MobileAds> sdk);

  virtual void setDeliverEventsOnMainThread(bool onMainThread) = 0;
  virtual void initialize(InitializationDone done) = 0;
  // Exactly one of `ad` and `error` is set in the callback.
  virtual void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              LoadDone done) = 0;
  virtual ConsentService& consent() = 0;
};

}  // namespace adsdk
