// The user-consent service that comes with the ads SDK: the consent status
// request, the consent form shown where the user's region requires one, the
// "may ads be requested" answer and the privacy options form. Every result
// arrives through its callback, with an error or none for success, on the
// main thread when the SDK delivers its events there.
#pragma once

#include <functional>
#include <optional>

#include "platform/ads/AdsTypes.h"

namespace adsdk {

class ConsentService {
 public:
  using Result = std::function<void(const std::optional<FormError>&)>;

  virtual ~ConsentService() = default;

  virtual void requestInfoUpdate(const ConsentRequestParameters& parameters, Result done) = 0;
  // Ends (with `done`) when the form was dismissed or was not required.
  virtual void loadAndShowConsentFormIfRequired(Result done) = 0;
  virtual bool canRequestAds() const = 0;
  virtual void showPrivacyOptionsForm(Result done) = 0;
};

}  // namespace adsdk
