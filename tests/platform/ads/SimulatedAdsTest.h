// A fixture for the simulated ads SDK: a fresh engine, an SDK on its
// dispatcher with short delays, and helpers that let the SDK thread finish
// and run the frame that delivers what it posted. An SDK may also keep a
// clock of the test's own, which neither the frames nor the wall clock move:
// what must not happen yet then cannot, however slow the machine.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/RewardedAd.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/SimulatedClock.h"
#include "support/EngineTest.h"
#include "support/Eventually.h"

namespace adsdk_testing {

using Options = adsdk::SimulatedMobileAds::Options;
using Clock = adsdk::SimulatedAdsOptions::Clock;

inline constexpr const char* kAdUnit = "ca-app-pub-0000000000000000/1111111111";

// Settings with delays short enough for tests.
inline Options quick(Options options = {}) {
  options.initDelaySeconds = 0.02;
  options.loadLatencySeconds = 0.02;
  options.callbackDelaySeconds = 0.02;
  options.showSeconds = 0.5;
  return options;
}

// What reached the game from one ad, in order.
struct AdEvents {
  std::vector<std::string> seen;

  void watch(adsdk::RewardedAd& ad) {
    ad.addClosedHandler([this] { seen.push_back("closed"); });
    ad.addFailedToOpenHandler(
        [this](const adsdk::AdError& error) { seen.push_back("failed: " + error.toString()); });
  }
  std::function<void(const adsdk::Reward&)> reward() {
    return [this](const adsdk::Reward& reward) {
      seen.push_back("reward " + reward.type + " " +
                     std::to_string(static_cast<int>(reward.amount)));
    };
  }
};

class SimulatedAdsTest : public testing_support::EngineTest {
 public:
  void start(Options options = quick(), bool onMainThread = true) {
    loadLatencySeconds = options.loadLatencySeconds;
    sdk = std::make_unique<adsdk::SimulatedMobileAds>(host->sharedDispatcher(), std::move(options));
    sdk->setDeliverEventsOnMainThread(onMainThread);
  }
  // The SDK on `clock`, a clock of the test's own.
  void startStepped(Options options = quick(), bool onMainThread = true) {
    clock = std::make_shared<engine::SimulatedClock>();
    options.clock = clock;
    start(std::move(options), onMainThread);
  }

  // The SDK thread has nothing left to do (stepped: nothing due by now);
  // then one frame runs what it posted.
  void settle() {
    if (clock) {
      clock->settle();
    } else {
      ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
    }
    host->tick();
  }
  // Stepped: moves the SDK's clock on by `seconds` (what falls due runs),
  // then one frame.
  void advance(double seconds) {
    clock->advanceTo(clock->seconds() + seconds);
    host->tick();
  }

  // One load, delivered; null (and a failure) when it did not fill.
  std::shared_ptr<adsdk::RewardedAd> loadAd() {
    std::shared_ptr<adsdk::RewardedAd> loaded;
    sdk->loadRewardedAd(kAdUnit, {},
                        [&](std::shared_ptr<adsdk::RewardedAd> ad,
                            const std::optional<adsdk::AdError>&) { loaded = std::move(ad); });
    if (clock) clock->advanceTo(clock->seconds() + loadLatencySeconds);
    settle();
    EXPECT_NE(loaded, nullptr) << "the load did not fill";
    return loaded;
  }

  std::unique_ptr<adsdk::SimulatedMobileAds> sdk;
  std::shared_ptr<engine::SimulatedClock> clock;  // null: real time
  double loadLatencySeconds = 0.0;
};

}  // namespace adsdk_testing
