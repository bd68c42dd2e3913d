/*
 * Runs delayed work on one worker thread and passes the resulting events either back to that
 * worker or to the main-thread dispatcher. An atomic open flag is tested when events are handed
 * over and again when each one runs, so closing also silences what is already queued. One mutex
 * guards the state that changes; the dispatcher is copied out under it and used after its release.
 */
#include "platform/ads/SimulatedAdsCore.h"

#include <fmt/format.h>

#include <utility>

#include "platform/android/SdkWorker.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace adsdk {

// `options_` is declared before the generator and the worker, so both read the filled member, not
// the moved-from parameter.
SimulatedAdsCore::SimulatedAdsCore(std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                                   SimulatedAdsOptions options)
    : options_(std::move(options)),
      dispatcher_(std::move(dispatcher)),
      generator_(options_.randomSeed),
      worker_(std::make_unique<javaside::SdkWorker>("AdsSdk thread", options_.clock)) {}

SimulatedAdsCore::~SimulatedAdsCore() {
  shutDown();
}

void SimulatedAdsCore::later(double seconds, Event task) {
  if (!open()) return;
  worker_->post(std::move(task), std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(seconds)));
}

void SimulatedAdsCore::deliver(std::vector<Event> events) {
  if (!open()) return;
  if (!mainThread_.load()) {
    for (Event& event : events) {
      // One task per event; the strong capture keeps the core alive while the task is queued.
      worker_->post([self = shared_from_this(), event = std::move(event)] {
        if (self->open()) event();
      });
    }
    return;
  }
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher;
  {
    std::lock_guard lock(mutex_);
    dispatcher = dispatcher_;
  }
  if (!dispatcher) return;
  // Events in the dispatcher hold the core weakly, so they don't prolong its life and do nothing
  // once it is gone.
  const std::weak_ptr<SimulatedAdsCore> weak = weak_from_this();
  for (Event& event : events) {
    dispatcher->post([weak, event = std::move(event)] {
      const std::shared_ptr<SimulatedAdsCore> self = weak.lock();
      if (self && self->open()) event();
    });
  }
}

void SimulatedAdsCore::onNextFrame(Event work) {
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher;
  {
    std::lock_guard lock(mutex_);
    dispatcher = dispatcher_;
  }
  if (!dispatcher || !open()) return;
  dispatcher->post([weak = weak_from_this(), work = std::move(work)] {
    const std::shared_ptr<SimulatedAdsCore> self = weak.lock();
    if (self && self->open()) work();
  });
}

void SimulatedAdsCore::shutDown() {
  // Closed before the worker stops, so a task finishing meanwhile finds `later` and `deliver`
  // doing nothing.
  open_.store(false);
  worker_->stop();
  // Released outside the lock: queued work and the ad may hold this core.
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher;
  std::shared_ptr<SimulatedRewardedAd> onScreen;
  {
    std::lock_guard lock(mutex_);
    dispatcher = std::move(dispatcher_);
    onScreen = std::move(onScreen_);
  }
}

bool SimulatedAdsCore::drawFill() {
  std::lock_guard lock(mutex_);
  // mt19937's output is fixed by the standard, so the sequence is the same everywhere.
  const double draw = static_cast<double>(generator_()) / 4294967296.0;
  // The draw lies in [0, 1): a rate of 1.0 always fills and 0.0 never does; at 0.25, outputs below
  // 1073741824 fill.
  return draw < options_.fillRate;
}

std::string SimulatedAdsCore::nextResponseId() {
  std::lock_guard lock(mutex_);
  // With seed 1 the first id is SIM-00000001-000001.
  return fmt::format("SIM-{:08X}-{:06}", options_.randomSeed, ++responses_);
}

void SimulatedAdsCore::count(int Counters::*which) {
  std::lock_guard lock(mutex_);
  ++(counters_.*which);
}

SimulatedAdsCore::Counters SimulatedAdsCore::counters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

bool SimulatedAdsCore::takeScreen(const std::shared_ptr<SimulatedRewardedAd>& ad) {
  std::lock_guard lock(mutex_);
  // Test and claim share one lock, so two ads can't both take the screen.
  if (onScreen_) return false;
  onScreen_ = ad;
  return true;
}

void SimulatedAdsCore::leaveScreen(const SimulatedRewardedAd* ad) {
  std::shared_ptr<SimulatedRewardedAd> leaving;  // declared first: released after the lock
  std::lock_guard lock(mutex_);
  // A late call from an ad no longer on screen leaves its successor there.
  if (onScreen_.get() == ad) leaving = std::move(onScreen_);
}

std::shared_ptr<SimulatedRewardedAd> SimulatedAdsCore::onScreen() const {
  std::lock_guard lock(mutex_);
  return onScreen_;
}

void SimulatedAdsCore::failNextShowing(AdError error) {
  std::lock_guard lock(mutex_);
  provokedFailure_ = std::move(error);
}

std::optional<AdError> SimulatedAdsCore::takeProvokedFailure() {
  std::lock_guard lock(mutex_);
  // Reading and disarming in one step lets an armed failure hit one showing only.
  return std::exchange(provokedFailure_, std::nullopt);
}

bool SimulatedAdsCore::waitForIdle(std::chrono::milliseconds timeout) const {
  return worker_->waitForIdle(timeout);
}

std::chrono::steady_clock::time_point SimulatedAdsCore::now() const {
  return worker_->now();
}

std::thread::id SimulatedAdsCore::sdkThreadId() const {
  return worker_->threadId();
}

}  // namespace adsdk
