// The simulated SDK's consent service. Each request answers through its
// callback after the SDK's `callbackDelaySeconds` of real time, with the
// outcome the settings give:
//   - consent information update: success, or "The consent information
//     could not be updated." (code 1);
//   - consent form: success at once when no form is required; where one is,
//     success (the form was completed) or "The consent form could not be
//     loaded." (code 2);
//   - privacy options form: success, or "The privacy options form could not
//     be shown." (code 3).
// `canRequestAds()` is the settings' answer, and where a form is required it
// stays false until that form was completed. It does not wait for an
// information update.
//
// Desktop client. While a form is up (from the request until its answer is
// handed over), `formOnScreen()` says which, so the client can draw it.
//
// Made and owned by `SimulatedMobileAds`; results go to the game as the SDK
// delivers its events. Every member may be called from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/ads/AdsTypes.h"
#include "platform/ads/ConsentService.h"

namespace adsdk {

class SimulatedAdsCore;

class SimulatedConsentService final : public ConsentService {
 public:
  static FormError infoUpdateError();
  static FormError consentFormError();
  static FormError privacyFormError();

  explicit SimulatedConsentService(std::shared_ptr<SimulatedAdsCore> core);

  void requestInfoUpdate(const ConsentRequestParameters& parameters, Result done) override;
  void loadAndShowConsentFormIfRequired(Result done) override;
  bool canRequestAds() const override;
  void showPrivacyOptionsForm(Result done) override;

  enum class Form { None, Consent, PrivacyOptions };
  // The form on screen now, or None.
  Form formOnScreen() const;

  // The parameters of the last information update asked for, if any.
  std::optional<ConsentRequestParameters> lastRequestParameters() const;

 private:
  // Answers `done` with `error` after the callback delay; `before` runs on
  // the SDK thread just before the answer is handed over.
  void answerLater(Result done, std::optional<FormError> error, std::function<void()> before = {});

  const std::shared_ptr<SimulatedAdsCore> core_;
  // Shared with the SDK task that completes the form.
  const std::shared_ptr<std::atomic<bool>> formCompleted_;
  // The Form on screen; shared with the SDK task that takes it down.
  const std::shared_ptr<std::atomic<int>> formOnScreen_;
  mutable std::mutex mutex_;
  std::optional<ConsentRequestParameters> lastParameters_;
};

}  // namespace adsdk
