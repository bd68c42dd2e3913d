/*
 * Queues each SDK request on the core's thread with its configured delay, works out the result
 * there and passes it to the core for delivery. The core holds the state shared with the ads and
 * the consent service, including which ad is on screen. Queued tasks capture the core, not this
 * object.
 */
#include "platform/ads/SimulatedMobileAds.h"

#include <cmath>
#include <utility>

#include "platform/ads/SimulatedRewardedAd.h"

namespace adsdk {

namespace {

const std::string* firstReadyAdapter(const SimulatedAdsOptions& options) {
  for (const auto& [name, status] : options.adapters) {
    if (status.state == AdapterState::Ready) return &name;
  }
  return nullptr;
}

}  // namespace

AdError SimulatedMobileAds::noFillError() {
  AdError error;
  error.code = 3;
  error.message = "No fill.";
  return error;
}

SimulatedMobileAds::SimulatedMobileAds(std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                                       Options options)
    : core_(std::make_shared<SimulatedAdsCore>(std::move(dispatcher), std::move(options))),
      consent_(core_) {}

// Loaded ads share ownership of the core, so releasing core_ here would not stop it; the explicit
// shutdown does. It joins the SDK thread, so it cannot run on that thread.
SimulatedMobileAds::~SimulatedMobileAds() {
  core_->shutDown();
}

void SimulatedMobileAds::setDeliverEventsOnMainThread(bool onMainThread) {
  core_->setDeliverOnMainThread(onMainThread);
}

void SimulatedMobileAds::initialize(InitializationDone done) {
  core_->count(&Counters::initialisationsStarted);
  core_->later(core_->options().initDelaySeconds, [core = core_, done = std::move(done)] {
    InitializationStatus status{core->options().adapters};
    core->deliver({[done, status = std::move(status)] { done(status); }});
  });
}

void SimulatedMobileAds::loadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                        LoadDone done) {
  core_->count(&Counters::loadsRequested);
  core_->later(core_->options().loadLatencySeconds, [core = core_, adUnitId,
                                                     done = std::move(done)] {
    // Drawn for every load, so the seed alone fixes which loads fill.
    const bool fills = core->drawFill();
    // The pointer refers into the core's constant options, which the captured core keeps alive for
    // the whole task.
    const std::string* adapter = firstReadyAdapter(core->options());
    if (!fills || adapter == nullptr) {
      core->deliver({[done] { done(nullptr, noFillError()); }});
      return;
    }
    ResponseInfo info;
    // Drawn only for filled loads, so a load without an ad uses up no response id.
    info.responseId = core->nextResponseId();
    info.adapter = *adapter;
    // Rounds to the nearest millisecond instead of truncating: 0.5 s gives 500, 0.0016 s gives 2.
    info.latencyMillis = static_cast<int>(std::lround(core->options().loadLatencySeconds * 1000));
    std::shared_ptr<RewardedAd> ad =
        std::make_shared<SimulatedRewardedAd>(core, adUnitId, std::move(info));
    core->deliver({[done, ad] { done(ad, std::nullopt); }});
  });
}

std::optional<SimulatedMobileAds::Showing> SimulatedMobileAds::showing() const {
  const std::shared_ptr<SimulatedRewardedAd> ad = core_->onScreen();
  if (!ad) return std::nullopt;
  return Showing{ad->adUnitId(), ad->secondsLeft()};
}

bool SimulatedMobileAds::closeShowing(bool rewardEarned) {
  // The shared pointer keeps the ad alive through endTurn even if its turn ends on another thread
  // meanwhile.
  const std::shared_ptr<SimulatedRewardedAd> ad = core_->onScreen();
  if (!ad) return false;
  ad->endTurn(rewardEarned);
  return true;
}

void SimulatedMobileAds::failNextShowing(AdError error) {
  core_->failNextShowing(std::move(error));
}

}  // namespace adsdk
