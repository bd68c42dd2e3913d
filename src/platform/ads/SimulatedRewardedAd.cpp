/*
 * Takes an ad through its single turn, from Ready to OnScreen to Spent, with the ad's mutex
 * guarding each stage change. Showing either claims the core's one screen slot and starts the
 * timing, or reports a failure. A turn finishes in endTurn, whether the timer, a frame check or an
 * early close calls it. Handlers are copied under the lock and delivered after it is released, so
 * they can call back into the ad. Ads must be owned by a shared pointer, since pending checks hold
 * one.
 */
#include "platform/ads/SimulatedRewardedAd.h"

#include <algorithm>
#include <utility>

#include "platform/ads/SimulatedAdsCore.h"
#include "platform/engine/Engine.h"

namespace adsdk {

namespace {

using Clock = SimulatedAdsOptions::Clock;

// Game time accumulates frame by frame; a turn of whole frames must not miss its last one.
constexpr double kTimeTolerance = 1e-6;

AdError showError(int code, std::string message) {
  AdError error;
  error.code = code;
  error.message = std::move(message);
  return error;
}

}  // namespace

AdError SimulatedRewardedAd::alreadyShownError() {
  return showError(1, "The ad has already been shown.");
}

AdError SimulatedRewardedAd::destroyedError() {
  return showError(2, "The ad was destroyed.");
}

AdError SimulatedRewardedAd::anotherAdOnScreenError() {
  return showError(3, "Another ad is already on screen.");
}

SimulatedRewardedAd::SimulatedRewardedAd(std::shared_ptr<SimulatedAdsCore> core,
                                         std::string adUnitId, ResponseInfo responseInfo)
    : core_(std::move(core)),
      adUnitId_(std::move(adUnitId)),
      responseInfo_(std::move(responseInfo)) {}

// Looks only at this ad and the SDK: another ad on screen or a provoked failure can still make
// show fail after this returns true.
bool SimulatedRewardedAd::canShowAd() const {
  std::lock_guard lock(mutex_);
  return core_->open() && stage_ == Stage::Ready && !destroyed_;
}

void SimulatedRewardedAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
  if (!core_->open()) return;
  const SimulatedAdsOptions& options = core_->options();
  const bool gameClock = options.showClock == Clock::Game;
  // The engine is touched only for game-clock turns, so real-clock turns work without one running.
  const double gameNow = gameClock ? engine::Engine::current().time().time() : 0.0;

  std::optional<AdError> failure;
  {
    std::lock_guard lock(mutex_);
    // The order matters: a destroyed or already shown ad fails before takeProvokedFailure is
    // reached, so it does not use up the armed failure.
    if (destroyed_) {
      failure = destroyedError();
    } else if (stage_ != Stage::Ready) {
      failure = alreadyShownError();
    } else if (std::optional<AdError> provoked = core_->takeProvokedFailure()) {
      stage_ = Stage::Spent;
      failure = std::move(provoked);
    } else if (!core_->takeScreen(shared_from_this())) {
      // The stage stays Ready here, so the same ad can be shown once the screen is free.
      failure = anotherAdOnScreenError();
    } else {
      stage_ = Stage::OnScreen;
      onReward_ = std::move(onUserEarnedReward);
      gameStart_ = gameNow;
      gameElapsed_ = 0.0;
      realStart_ = core_->now();
    }
  }
  if (failure) {
    failToOpen(*failure);
    return;
  }

  core_->count(&SimulatedAdsCore::Counters::adsShown);
  if (gameClock) {
    core_->onNextFrame([self = shared_from_this()] { self->checkGameClock(); });
  } else {
    // An early close does not cancel this timer; when it fires, endTurn finds the ad Spent and
    // returns. An ad has only one turn, so a late timer cannot cut short another.
    core_->later(options.showSeconds, [self = shared_from_this()] { self->endTurn(true); });
  }
}

void SimulatedRewardedAd::checkGameClock() {
  const double now = engine::Engine::current().time().time();
  bool over = false;
  {
    std::lock_guard lock(mutex_);
    if (stage_ != Stage::OnScreen) return;  // closed early
    gameElapsed_ = now - gameStart_;
    // With showSeconds 5, a sum of 4.9999995 plus the tolerance passes 5 and ends the turn now,
    // not a frame later.
    over = gameElapsed_ + kTimeTolerance >= core_->options().showSeconds;
  }
  if (over) {
    endTurn(true);
  } else {
    core_->onNextFrame([self = shared_from_this()] { self->checkGameClock(); });
  }
}

void SimulatedRewardedAd::endTurn(bool rewardEarned) {
  std::vector<SimulatedAdsCore::Event> events;
  {
    std::lock_guard lock(mutex_);
    // The first caller moves the stage to Spent under the lock; later ones return here, so the
    // reward and closed handlers are delivered once at most.
    if (stage_ != Stage::OnScreen) return;
    stage_ = Stage::Spent;
    std::function<void(const Reward&)> onReward = std::exchange(onReward_, nullptr);
    if (rewardEarned && onReward) {
      events.push_back(
          [onReward = std::move(onReward), reward = core_->options().reward] { onReward(reward); });
    }
    events.insert(events.end(), closedHandlers_.begin(), closedHandlers_.end());
  }
  // Frees the screen before delivery, so a closed handler can show the next ad straight away.
  core_->leaveScreen(this);
  core_->deliver(std::move(events));
}

void SimulatedRewardedAd::failToOpen(const AdError& error) {
  std::vector<SimulatedAdsCore::Event> events;
  {
    std::lock_guard lock(mutex_);
    for (const auto& handler : failedHandlers_) {
      events.push_back([handler, error] { handler(error); });
    }
  }
  core_->deliver(std::move(events));
}

double SimulatedRewardedAd::secondsLeft() const {
  const SimulatedAdsOptions& options = core_->options();
  std::lock_guard lock(mutex_);
  if (stage_ != Stage::OnScreen) return 0.0;
  // On the game clock this is the value from the last frame check, so other threads can ask
  // without reading the engine's time.
  double elapsed = gameElapsed_;
  if (options.showClock == Clock::Real) {
    elapsed = std::chrono::duration<double>(core_->now() - realStart_).count();
  }
  return std::max(0.0, options.showSeconds - elapsed);
}

void SimulatedRewardedAd::destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
}

std::optional<ResponseInfo> SimulatedRewardedAd::responseInfo() const {
  return responseInfo_;
}

void SimulatedRewardedAd::addClosedHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  closedHandlers_.push_back(std::move(handler));
}

void SimulatedRewardedAd::addFailedToOpenHandler(std::function<void(const AdError&)> handler) {
  std::lock_guard lock(mutex_);
  failedHandlers_.push_back(std::move(handler));
}

}  // namespace adsdk
