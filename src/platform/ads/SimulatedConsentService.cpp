#include "platform/ads/SimulatedConsentService.h"

#include <utility>

#include "platform/ads/SimulatedAdsCore.h"

namespace adsdk {

FormError SimulatedConsentService::infoUpdateError() {
  return {1, "The consent information could not be updated."};
}

FormError SimulatedConsentService::consentFormError() {
  return {2, "The consent form could not be loaded."};
}

FormError SimulatedConsentService::privacyFormError() {
  return {3, "The privacy options form could not be shown."};
}

SimulatedConsentService::SimulatedConsentService(std::shared_ptr<SimulatedAdsCore> core)
    : core_(std::move(core)), formCompleted_(std::make_shared<std::atomic<bool>>(false)) {}

void SimulatedConsentService::requestInfoUpdate(const ConsentRequestParameters& parameters,
                                                Result done) {
  {
    std::lock_guard lock(mutex_);
    lastParameters_ = parameters;
  }
  answerLater(std::move(done), core_->options().infoUpdateSucceeds
                                   ? std::nullopt
                                   : std::optional<FormError>(infoUpdateError()));
}

void SimulatedConsentService::loadAndShowConsentFormIfRequired(Result done) {
  const SimulatedAdsOptions& options = core_->options();
  if (!options.formRequired) {
    answerLater(std::move(done), std::nullopt);
  } else if (!options.formSucceeds) {
    answerLater(std::move(done), consentFormError());
  } else {
    answerLater(std::move(done), std::nullopt,
                [completed = formCompleted_] { completed->store(true); });
  }
}

bool SimulatedConsentService::canRequestAds() const {
  const SimulatedAdsOptions& options = core_->options();
  return options.canRequestAds && (!options.formRequired || formCompleted_->load());
}

void SimulatedConsentService::showPrivacyOptionsForm(Result done) {
  answerLater(std::move(done), core_->options().privacyFormSucceeds
                                   ? std::nullopt
                                   : std::optional<FormError>(privacyFormError()));
}

std::optional<ConsentRequestParameters> SimulatedConsentService::lastRequestParameters() const {
  std::lock_guard lock(mutex_);
  return lastParameters_;
}

void SimulatedConsentService::answerLater(Result done, std::optional<FormError> error,
                                          std::function<void()> before) {
  core_->later(
      core_->options().callbackDelaySeconds,
      [core = core_, done = std::move(done), error = std::move(error), before = std::move(before)] {
        if (before) before();
        core->deliver({[done, error] { done(error); }});
      });
}

}  // namespace adsdk
