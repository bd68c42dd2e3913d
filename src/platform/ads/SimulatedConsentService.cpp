/*
 * Settles the outcome of each consent request from the options as the request is made, then
 * answers it after a delay. Requests funnel through answerLater, which waits on the SDK thread,
 * runs an optional step that updates the form state and only then hands the callback to the core
 * for delivery. The form state lives in shared atomics, so a queued task reaches it without
 * touching the service object.
 */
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
    : core_(std::move(core)),
      formCompleted_(std::make_shared<std::atomic<bool>>(false)),
      formOnScreen_(std::make_shared<std::atomic<int>>(static_cast<int>(Form::None))) {}

namespace {

// Puts `form` on screen now; the returned step takes it down again (unless
// another form has replaced it since).
std::function<void()> ShowForm(const std::shared_ptr<std::atomic<int>>& onScreen,
                               SimulatedConsentService::Form form) {
  // Happens inside the ShowForm call itself, while the delayed answer is still being put together,
  // so the form is up for the whole callback delay.
  onScreen->store(static_cast<int>(form));
  return [onScreen, form] {
    int shown = static_cast<int>(form);
    // If PrivacyOptions (2) has replaced Consent (1), the Consent step expects 1, finds 2 and
    // leaves the newer form up.
    onScreen->compare_exchange_strong(shown, static_cast<int>(SimulatedConsentService::Form::None));
  };
}

}  // namespace

SimulatedConsentService::Form SimulatedConsentService::formOnScreen() const {
  return static_cast<Form>(formOnScreen_->load());
}

void SimulatedConsentService::requestInfoUpdate(const ConsentRequestParameters& parameters,
                                                Result done) {
  {
    // Recorded at once, so the parameters can be read before the answer arrives and also when the
    // update fails.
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
                [completed = formCompleted_, takeDown = ShowForm(formOnScreen_, Form::Consent)] {
                  completed->store(true);
                  takeDown();
                });
  }
}

bool SimulatedConsentService::canRequestAds() const {
  const SimulatedAdsOptions& options = core_->options();
  // With a form required this is false until the form's answer comes due, then true; a false
  // canRequestAds option keeps it false even then.
  return options.canRequestAds && (!options.formRequired || formCompleted_->load());
}

void SimulatedConsentService::showPrivacyOptionsForm(Result done) {
  if (!core_->options().privacyFormSucceeds) {
    answerLater(std::move(done), privacyFormError());
    return;
  }
  answerLater(std::move(done), std::nullopt, ShowForm(formOnScreen_, Form::PrivacyOptions));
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
        // Must precede the delivery: a game callback that asks canRequestAds or formOnScreen then
        // sees the form completed and gone.
        if (before) before();
        core->deliver({[done, error] { done(error); }});
      });
}

}  // namespace adsdk
