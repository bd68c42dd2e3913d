// The simulated consent service: the outcome of each request as the
// settings give it, and when ads may be requested.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SimulatedAdsTest.h"
#include "platform/ads/SimulatedConsentService.h"

namespace adsdk_testing {
namespace {

using adsdk::FormError;
using adsdk::SimulatedConsentService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Joins code and message into one string, so a case's expected outcomes are a plain list of
// strings and a mismatch prints both parts of the error.
std::string text(const FormError& error) {
  return std::to_string(error.code) + ": " + error.message;
}

const std::string kOk = "ok";

// One row drives three requests on one service, always in the order update, consent form, privacy
// form, and `results` lists their answers in that order.
struct ConsentCase {
  std::string name;
  std::function<void(Options&)> configure;
  // The information update's, the consent form's and the privacy form's results.
  std::vector<std::string> results;
  // Read once the update's answer has been delivered and before the consent form is requested; the
  // next field is read after the form's answer.
  bool canRequestBeforeForm;
  bool canRequestAfterForm;
  friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedConsentTest : public SimulatedAdsTest,
                             public ::testing::WithParamInterface<ConsentCase> {
 public:
  // Runs one request to its delivered answer.
  void answer(const std::function<void(SimulatedConsentService::Result)>& request) {
    // Taken afresh on each call, so one helper serves all three requests: the second call starts
    // with 1 result, must still have 1 once the SDK is idle, and must have 2 after the frame.
    const std::size_t before = results.size();
    request([this](const std::optional<FormError>& error) {
      results.push_back(error ? text(*error) : kOk);
    });
    // A fatal assertion leaves only this helper, not the test that called it; the comparison of
    // the whole list at the end of the test still catches a missing answer.
    ASSERT_TRUE(sdk->waitForIdle(std::chrono::seconds(5)));
    EXPECT_EQ(results.size(), before) << "answered before the next frame";
    host->tick();
    ASSERT_EQ(results.size(), before + 1);
  }

  std::vector<std::string> results;
};

TEST_P(SimulatedConsentTest, EachRequestAnswersAsTheSettingsSay) {
  Options options = quick();
  GetParam().configure(options);
  start(options);
  SimulatedConsentService& consent = sdk->consent();
  adsdk::ConsentRequestParameters parameters;
  // Set here so the end of the test can read it back: the service must still hold the first
  // request's parameters after both forms have run.
  parameters.tagForUnderAgeOfConsent = false;

  answer([&](auto done) { consent.requestInfoUpdate(parameters, std::move(done)); });
  EXPECT_EQ(consent.canRequestAds(), GetParam().canRequestBeforeForm);
  answer([&](auto done) { consent.loadAndShowConsentFormIfRequired(std::move(done)); });
  EXPECT_EQ(consent.canRequestAds(), GetParam().canRequestAfterForm);
  answer([&](auto done) { consent.showPrivacyOptionsForm(std::move(done)); });

  EXPECT_EQ(results, GetParam().results);
  ASSERT_TRUE(consent.lastRequestParameters().has_value());
  EXPECT_FALSE(consent.lastRequestParameters()->tagForUnderAgeOfConsent);
}

// These texts come from the service's own error functions, so rewording an error there does not
// break the table below.
const std::string kUpdateFailed = text(SimulatedConsentService::infoUpdateError());
const std::string kFormFailed = text(SimulatedConsentService::consentFormError());
const std::string kPrivacyFailed = text(SimulatedConsentService::privacyFormError());

// A failed update does not by itself bar ads: that row expects true both before and after the
// form. What makes the first answer false is a required form that has not been completed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SimulatedConsentTest,
    ::testing::Values(
        ConsentCase{"EverythingGoesThrough", [](Options&) {}, {kOk, kOk, kOk}, true, true},
        ConsentCase{"TheInformationUpdateFails",
                    [](Options& o) { o.infoUpdateSucceeds = false; },
                    {kUpdateFailed, kOk, kOk},
                    true,
                    true},
        ConsentCase{"ARequiredFormIsCompleted",
                    [](Options& o) { o.formRequired = true; },
                    {kOk, kOk, kOk},
                    false,
                    true},
        ConsentCase{"ARequiredFormFails",
                    [](Options& o) {
                      // Both settings are needed for this outcome. With only `formRequired` the
                      // form answers ok, and with only `formSucceeds` off no form is due, so the
                      // request also answers ok.
                      o.formRequired = true;
                      o.formSucceeds = false;
                    },
                    {kOk, kFormFailed, kOk},
                    false,
                    false},
        ConsentCase{"AFailingFormIsNotShownWhereNoneIsRequired",
                    [](Options& o) { o.formSucceeds = false; },
                    {kOk, kOk, kOk},
                    true,
                    true},
        ConsentCase{"TheConsentStateRefusesAds",
                    [](Options& o) {
                      // The form completes and answers ok, yet ads stay refused, so an ok answer
                      // must not be read as permission to request ads.
                      o.formRequired = true;
                      o.canRequestAds = false;
                    },
                    {kOk, kOk, kOk},
                    false,
                    false},
        ConsentCase{"ThePrivacyFormFails",
                    [](Options& o) { o.privacyFormSucceeds = false; },
                    {kOk, kOk, kPrivacyFailed},
                    true,
                    true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace adsdk_testing
