// Our host's simulation of the rewarded-ads SDK, with its consent service
// (`SimulatedConsentService`) and its ads (`SimulatedRewardedAd`), behaving
// as the settings (`SimulatedAdsOptions`) say:
//   - `initialize` completes after `initDelaySeconds` with the adapters of the
//     settings, in their order; every call starts one initialisation;
//   - `loadRewardedAd` completes after `loadLatencySeconds` with an ad, or
//     with "No fill." (code 3) for the share of loads the seeded fill rate
//     leaves empty, or when no adapter is ready. A filled ad's response
//     information names the first ready adapter and the load latency;
//   - showings, consent answers: see the ad's and the service's headers.
//
// Threads. Every delay runs on the SDK's own thread (an `SdkWorker`). Until
// `setDeliverEventsOnMainThread(true)`, every callback (initialisation,
// loads, consent results, reward, closed, failed to open) runs on that
// thread, as a real SDK's may; with it, each is posted to the dispatcher and
// runs at the start of the next frame. The mode in force when an event is
// handed over decides. Every member may be called from any thread; no lock
// is held while game code runs.
//
// Desktop client. While an ad is on screen, `showing()` says which and for
// how long still; `closeShowing` is the player closing it.
//
// Lifetime. Destruction drops the SDK tasks not yet run, joins the SDK thread
// and drops the events already posted to the dispatcher; ads the game still
// holds can no longer be shown and deliver nothing. Not to be destroyed from
// one of its own callbacks on the SDK thread.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/ads/AdsTypes.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/SimulatedAdsCore.h"
#include "platform/ads/SimulatedAdsOptions.h"
#include "platform/ads/SimulatedConsentService.h"

namespace engine {
class MainThreadDispatcher;
}

namespace adsdk {

class SimulatedMobileAds final : public MobileAds {
 public:
  using Options = SimulatedAdsOptions;
  using Counters = SimulatedAdsCore::Counters;

  // The ad on screen.
  struct Showing {
    std::string adUnitId;
    double secondsLeft = 0.0;
  };

  static AdError noFillError();

  explicit SimulatedMobileAds(std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                              Options options = {});
  ~SimulatedMobileAds() override;
  SimulatedMobileAds(const SimulatedMobileAds&) = delete;
  SimulatedMobileAds& operator=(const SimulatedMobileAds&) = delete;

  void setDeliverEventsOnMainThread(bool onMainThread) override;
  void initialize(InitializationDone done) override;
  void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      LoadDone done) override;
  SimulatedConsentService& consent() override { return consent_; }

  std::optional<Showing> showing() const;
  // The player closed the ad on screen: the reward only when `rewardEarned`,
  // then "closed". False when no ad is on screen.
  bool closeShowing(bool rewardEarned);
  // The next `show` that would open fails to open with `error` instead.
  void failNextShowing(AdError error);

  // True once no SDK task is queued or running (events for the main thread
  // may still wait in the dispatcher).
  bool waitForIdle(std::chrono::milliseconds timeout) const { return core_->waitForIdle(timeout); }
  std::thread::id sdkThreadId() const { return core_->sdkThreadId(); }
  Counters counters() const { return core_->counters(); }
  const Options& options() const { return core_->options(); }

 private:
  const std::shared_ptr<SimulatedAdsCore> core_;
  SimulatedConsentService consent_;
};

}  // namespace adsdk
