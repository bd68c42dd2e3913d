// A scripted stand-in for the rewarded-ads SDK and its consent service, for
// the tests of the game's ads code. Every callback is delivered at once,
// inside the call that asked for it, whatever the main-thread option says.
// What it answers comes from `script`, which a test sets before the ads
// client asks; every request it gets is written to the shared journal as a
// line ("ads.initialize", "ads.load", "ad.show", "ad.reward", "ad.closed",
// "consent.update", "consent.form", "consent.privacyOptions").
//
// Install with `adsdk::MobileAds::install(sdk)` and remove again with
// `install(nullptr)`. The SDK keeps every ad it made, so an ad stays valid
// while the client swaps it out from inside its own handlers. Header-only, so
// every test program that needs it can include it. One test, main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdsTypes.h"
#include "platform/ads/ConsentService.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RewardedAd.h"

namespace ads_testing {

using Journal = std::shared_ptr<std::vector<std::string>>;

struct AdsScript {
  // Each load hands out an ad; false: each load fails with `loadError`.
  bool loadSucceeds = true;
  adsdk::AdError loadError{3, "com.stagestrike.ads", "No fill"};
  // A shown ad is watched to its end and earns the reward.
  bool watchedToEnd = true;
  bool canRequestAds = true;
  std::optional<adsdk::FormError> updateError;
  std::optional<adsdk::FormError> consentFormError;
  std::optional<adsdk::FormError> privacyOptionsError;
};

class ScriptedAdsSdk;

class ScriptedRewardedAd final : public adsdk::RewardedAd {
 public:
  ScriptedRewardedAd(ScriptedAdsSdk& sdk, int number) : sdk_(sdk), number_(number) {}

  bool canShowAd() const override { return !shown_ && !destroyed_; }
  // Journals "ad.show", then the reward (when watched to the end) and the
  // "closed" handlers; an ad that cannot be shown runs its "failed" handlers.
  void show(std::function<void(const adsdk::Reward&)> onUserEarnedReward) override;
  void destroy() override { destroyed_ = true; }
  std::optional<adsdk::ResponseInfo> responseInfo() const override {
    return adsdk::ResponseInfo{"scripted-" + std::to_string(number_), "scripted", 0};
  }
  void addClosedHandler(std::function<void()> handler) override {
    closed_.push_back(std::move(handler));
  }
  void addFailedToOpenHandler(std::function<void(const adsdk::AdError&)> handler) override {
    failed_.push_back(std::move(handler));
  }

  bool shown() const { return shown_; }
  bool destroyed() const { return destroyed_; }

 private:
  ScriptedAdsSdk& sdk_;
  int number_;
  bool shown_ = false;
  bool destroyed_ = false;
  std::vector<std::function<void()>> closed_;
  std::vector<std::function<void(const adsdk::AdError&)>> failed_;
};

class ScriptedConsent final : public adsdk::ConsentService {
 public:
  explicit ScriptedConsent(ScriptedAdsSdk& sdk) : sdk_(sdk) {}

  // Each journals its request and answers at once from the script.
  void requestInfoUpdate(const adsdk::ConsentRequestParameters& parameters, Result done) override;
  void loadAndShowConsentFormIfRequired(Result done) override;
  bool canRequestAds() const override;
  void showPrivacyOptionsForm(Result done) override;

  // The parameters of the last consent information update.
  std::optional<adsdk::ConsentRequestParameters> lastParameters;

 private:
  ScriptedAdsSdk& sdk_;
};

class ScriptedAdsSdk final : public adsdk::MobileAds {
 public:
  explicit ScriptedAdsSdk(Journal journal) : journal(std::move(journal)), consent_(*this) {}

  void setDeliverEventsOnMainThread(bool onMainThread) override { mainThread = onMainThread; }
  void initialize(InitializationDone done) override;
  void loadRewardedAd(const std::string& adUnitId, const adsdk::AdRequest& request,
                      LoadDone done) override;
  adsdk::ConsentService& consent() override { return consent_; }

  void record(std::string line) { journal->push_back(std::move(line)); }
  // The journal lines equal to `line`.
  int count(const std::string& line) const {
    return static_cast<int>(std::count(journal->begin(), journal->end(), line));
  }

  AdsScript script;
  Journal journal;
  bool mainThread = false;
  // Every ad handed out, oldest first; kept alive for the whole test.
  std::vector<std::shared_ptr<ScriptedRewardedAd>> ads;
  std::string lastAdUnit;

 private:
  ScriptedConsent consent_;
};

inline void ScriptedRewardedAd::show(std::function<void(const adsdk::Reward&)> onUserEarnedReward) {
  sdk_.record("ad.show");
  if (!canShowAd()) {
    // Copies: a handler may load the next ad, which adds handlers elsewhere.
    const auto failed = failed_;
    for (const auto& handler : failed) handler(adsdk::AdError{1, "com.stagestrike.ads", "shown"});
    return;
  }
  shown_ = true;
  if (sdk_.script.watchedToEnd) {
    sdk_.record("ad.reward");
    if (onUserEarnedReward) onUserEarnedReward(adsdk::Reward{});
  }
  sdk_.record("ad.closed");
  const auto closed = closed_;
  for (const auto& handler : closed) handler();
}

inline void ScriptedConsent::requestInfoUpdate(const adsdk::ConsentRequestParameters& parameters,
                                               Result done) {
  sdk_.record("consent.update");
  lastParameters = parameters;
  done(sdk_.script.updateError);
}

inline void ScriptedConsent::loadAndShowConsentFormIfRequired(Result done) {
  sdk_.record("consent.form");
  done(sdk_.script.consentFormError);
}

inline bool ScriptedConsent::canRequestAds() const {
  return sdk_.script.canRequestAds;
}

inline void ScriptedConsent::showPrivacyOptionsForm(Result done) {
  sdk_.record("consent.privacyOptions");
  done(sdk_.script.privacyOptionsError);
}

inline void ScriptedAdsSdk::initialize(InitializationDone done) {
  record("ads.initialize");
  adsdk::InitializationStatus status;
  adsdk::AdapterStatus ready;
  ready.state = adsdk::AdapterState::Ready;
  status.adapters.emplace_back("scripted", ready);
  done(status);
}

inline void ScriptedAdsSdk::loadRewardedAd(const std::string& adUnitId,
                                           const adsdk::AdRequest& request, LoadDone done) {
  (void)request;
  record("ads.load");
  lastAdUnit = adUnitId;
  if (!script.loadSucceeds) {
    done(nullptr, script.loadError);
    return;
  }
  ads.push_back(std::make_shared<ScriptedRewardedAd>(*this, static_cast<int>(ads.size()) + 1));
  done(ads.back(), std::nullopt);
}

}  // namespace ads_testing
