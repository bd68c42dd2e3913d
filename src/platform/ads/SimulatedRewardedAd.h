// One rewarded ad of the simulated SDK, made when a load fills.
//
// Showing. `show` on an ad that can be shown puts it on screen for its turn
// (`showSeconds` of the SDK's show clock) and `canShowAd()` is false from
// then on. When the turn runs out, the reward callback gets the SDK's reward,
// then the closed handlers run. The player may end the turn early
// (`SimulatedMobileAds::closeShowing`): with the reward earned the same
// sequence, without it only the closed handlers. Game-clock turns need the
// main thread: `show` reads the engine's game time, and a check re-posted to
// the dispatcher each frame ends the turn once enough game time has passed.
//
// Failing to open. `show` opens nothing and runs only the failed-to-open
// handlers (never the reward callback, never "closed") when:
//   - the ad was destroyed: "The ad was destroyed." (code 2);
//   - the ad was shown before: "The ad has already been shown." (code 1);
//   - the SDK was told to fail the next showing: that error, and the ad is
//     spent as if it had been shown;
//   - another ad is on screen: "Another ad is already on screen." (code 3).
// A destroyed ad stays on screen until its turn ends.
//
// Events go to the game as the SDK delivers them (main thread or SDK
// thread). Once the SDK is gone the ad can no longer be shown and delivers
// nothing. Every member may be called from any thread, except `show` with
// the game clock (main thread).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdsTypes.h"
#include "platform/ads/RewardedAd.h"

namespace adsdk {

class SimulatedAdsCore;

class SimulatedRewardedAd final : public RewardedAd,
                                  public std::enable_shared_from_this<SimulatedRewardedAd> {
 public:
  static AdError alreadyShownError();
  static AdError destroyedError();
  static AdError anotherAdOnScreenError();

  SimulatedRewardedAd(std::shared_ptr<SimulatedAdsCore> core, std::string adUnitId,
                      ResponseInfo responseInfo);

  bool canShowAd() const override;
  void show(std::function<void(const Reward&)> onUserEarnedReward) override;
  void destroy() override;
  std::optional<ResponseInfo> responseInfo() const override;
  void addClosedHandler(std::function<void()> handler) override;
  void addFailedToOpenHandler(std::function<void(const AdError&)> handler) override;

  const std::string& adUnitId() const { return adUnitId_; }
  // Seconds of the turn still to run; 0 when not on screen.
  double secondsLeft() const;
  // Ends the turn now, with or without the reward; nothing when not on screen.
  void endTurn(bool rewardEarned);

 private:
  enum class Stage { Ready, OnScreen, Spent };

  void checkGameClock();
  void failToOpen(const AdError& error);

  const std::shared_ptr<SimulatedAdsCore> core_;
  const std::string adUnitId_;
  const ResponseInfo responseInfo_;

  mutable std::mutex mutex_;
  Stage stage_ = Stage::Ready;
  bool destroyed_ = false;
  std::function<void(const Reward&)> onReward_;
  std::vector<std::function<void()>> closedHandlers_;
  std::vector<std::function<void(const AdError&)>> failedHandlers_;
  // The turn's start on its clock, and (game clock) the time seen at the last frame check.
  double gameStart_ = 0.0;
  double gameElapsed_ = 0.0;
  std::chrono::steady_clock::time_point realStart_;
};

}  // namespace adsdk
