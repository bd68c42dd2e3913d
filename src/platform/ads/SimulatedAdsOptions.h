// The settings of our host's simulated rewarded-ads SDK and its consent
// service: how long each answer takes, what it answers, and how an ad's
// full-screen turn is timed. Plain values, read by the simulation from any
// thread once it is built.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdsTypes.h"

namespace adsdk {

struct SimulatedAdsOptions {
  // What measures an ad's turn on screen. `Game` needs a running engine and
  // its frames (the turn pauses with the time scale); `Real` runs on the SDK
  // thread's timer whether frames run or not.
  enum class Clock { Game, Real };

  // Initialisation: real time until it completes, and the mediation adapters
  // it reports, in this order.
  double initDelaySeconds = 0.3;
  std::vector<std::pair<std::string, AdapterStatus>> adapters = {
      {"com.stagestrike.ads.StageStrikeAdapter", {AdapterState::Ready, "Ready.", 120}},
      {"com.stagestrike.ads.PartnerMediationAdapter", {AdapterState::Ready, "Ready.", 180}},
  };

  // Loading: real time until a load completes; the share of loads that get an
  // ad (the others fail with "No fill."), drawn from a generator seeded with
  // `randomSeed`, which also starts the response ids.
  double loadLatencySeconds = 0.5;
  double fillRate = 1.0;
  std::uint32_t randomSeed = 1;

  // Showing: the length of an ad's turn on screen and what watching it earns.
  double showSeconds = 5.0;
  Clock showClock = Clock::Game;
  Reward reward;

  // Consent service: the outcome of each request, after `callbackDelaySeconds`
  // of real time. `canRequestAds` is the consent state's answer; where a form
  // is required it is only given once that form was completed.
  bool infoUpdateSucceeds = true;
  bool formRequired = false;
  bool formSucceeds = true;
  bool canRequestAds = true;
  bool privacyFormSucceeds = true;
  double callbackDelaySeconds = 0.1;
};

}  // namespace adsdk
