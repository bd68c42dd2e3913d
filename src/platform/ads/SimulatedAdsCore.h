// What the simulated ads SDK, its ads and its consent service share: the
// settings, the SDK's own thread, the delivery of events to the game, the
// seeded generator behind fills and response ids, the counters, the ad on
// screen and the provoked failure of the next showing.
//
// Lifetime. Held by shared pointer by the SDK, by every ad it loaded (which
// the game may keep after the SDK is gone) and by the work it leaves queued.
// `shutDown` (run by the SDK's destructor) closes it: SDK tasks not yet run
// are dropped, the SDK thread is joined, events already handed to the
// dispatcher are dropped when they come to run, and nothing is delivered
// afterwards.
//
// Threads. Every member may be called from any thread; `shutDown` not from
// the SDK thread. No lock is held while game code runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdsTypes.h"
#include "platform/ads/SimulatedAdsOptions.h"

namespace engine {
class MainThreadDispatcher;
}
namespace javaside {
class SdkWorker;
}

namespace adsdk {

class SimulatedRewardedAd;

class SimulatedAdsCore : public std::enable_shared_from_this<SimulatedAdsCore> {
 public:
  using Event = std::function<void()>;

  struct Counters {
    int initialisationsStarted = 0;
    int loadsRequested = 0;
    int adsShown = 0;  // turns on screen started
  };

  SimulatedAdsCore(std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                   SimulatedAdsOptions options);
  ~SimulatedAdsCore();
  SimulatedAdsCore(const SimulatedAdsCore&) = delete;
  SimulatedAdsCore& operator=(const SimulatedAdsCore&) = delete;

  const SimulatedAdsOptions& options() const { return options_; }
  // False once shut down.
  bool open() const { return open_.load(); }
  void setDeliverOnMainThread(bool onMainThread) { mainThread_.store(onMainThread); }

  // Runs `task` on the SDK thread once `seconds` have passed on the SDK's
  // clock (real or simulated, see the options).
  void later(double seconds, Event task);
  // Hands `events` to the game, in order, each in its own error boundary: to
  // the dispatcher when events go to the main thread, otherwise to the SDK
  // thread. The mode is read once, now.
  void deliver(std::vector<Event> events);
  // Runs `work` on the main thread at the start of the next frame, whatever
  // the delivery mode (the game clock's frame check).
  void onNextFrame(Event work);
  void shutDown();

  // One draw of the seeded generator: does this load get an ad?
  bool drawFill();
  // The next response id: the seed, then a running count.
  std::string nextResponseId();

  void count(int Counters::*which);
  Counters counters() const;

  // Puts `ad` on screen; false when another ad is already there.
  bool takeScreen(const std::shared_ptr<SimulatedRewardedAd>& ad);
  // Takes `ad` off the screen if it is the one there.
  void leaveScreen(const SimulatedRewardedAd* ad);
  std::shared_ptr<SimulatedRewardedAd> onScreen() const;

  void failNextShowing(AdError error);
  // The provoked failure, if one is armed; disarms it.
  std::optional<AdError> takeProvokedFailure();

  bool waitForIdle(std::chrono::milliseconds timeout) const;
  // The SDK's clock now.
  std::chrono::steady_clock::time_point now() const;
  std::thread::id sdkThreadId() const;

 private:
  const SimulatedAdsOptions options_;
  std::atomic<bool> open_{true};
  std::atomic<bool> mainThread_{false};

  mutable std::mutex mutex_;
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
  std::mt19937 generator_;
  std::uint64_t responses_ = 0;
  Counters counters_;
  std::shared_ptr<SimulatedRewardedAd> onScreen_;
  std::optional<AdError> provokedFailure_;

  // Last: its thread is joined before anything it reaches goes.
  std::unique_ptr<javaside::SdkWorker> worker_;
};

}  // namespace adsdk
