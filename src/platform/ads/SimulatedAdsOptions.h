// The settings of our host's simulated rewarded-ads SDK and its consent
// service: how long each answer takes, what it answers, and how an ad's
// full-screen turn is timed, and the clock its delays keep. Plain values (the
// clock shared), read by the simulation from any thread once it is built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdsTypes.h"

namespace engine {
class SimulatedClock;
}

namespace adsdk {

struct SimulatedAdsOptions {
  // What measures an ad's turn on screen. `Game` needs a running engine and
  // its frames (the turn pauses with the time scale); `Real` runs on the SDK
  // thread's timer whether frames run or not (the simulated clock's, when
  // one is set).
  enum class Clock { Game, Real };

  // The clock every delay below keeps: null for real time; a simulated clock
  // (headless runs) makes the SDK thread stepped, its work running only when
  // the clock settles at a frame boundary.
  std::shared_ptr<engine::SimulatedClock> clock = nullptr;

  // Initialisation: the time until it completes, and the mediation adapters
  // it reports, in this order.
  double initDelaySeconds = 0.3;
  std::vector<std::pair<std::string, AdapterStatus>> adapters = {
      {"com.stagestrike.ads.StageStrikeAdapter", {AdapterState::Ready, "Ready.", 120}},
      {"com.stagestrike.ads.PartnerMediationAdapter", {AdapterState::Ready, "Ready.", 180}},
  };

  // Loading: the time until a load completes; the share of loads that get an
  // ad (the others fail with "No fill."), drawn from a generator seeded with
  // `randomSeed`, which also starts the response ids.
  double loadLatencySeconds = 0.5;
  double fillRate = 1.0;
  std::uint32_t randomSeed = 1;

  // Showing: the length of an ad's turn on screen and what watching it earns.
  double showSeconds = 5.0;
  Clock showClock = Clock::Game;
  Reward reward;

  // Consent service: the outcome of each request, after `callbackDelaySeconds`. `canRequestAds` is
  // the consent state's answer; where a form is required it is only given once that form was
  // completed.
  bool infoUpdateSucceeds = true;
  bool formRequired = false;
  bool formSucceeds = true;
  bool canRequestAds = true;
  bool privacyFormSucceeds = true;
  double callbackDelaySeconds = 0.1;
};

}  // namespace adsdk
