// Which form of the simulated consent service is on screen while a request
// waits for its answer: what the desktop client draws.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "SimulatedAdsTest.h"
#include "platform/ads/SimulatedConsentService.h"

namespace adsdk_testing {
namespace {

using Form = adsdk::SimulatedConsentService::Form;

// One request and the form it should put up. The cases differ in the option flags they set and in
// which of the two requests they make; the timing is the same for all.
struct FormCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::function<void(Options&)> configure;
  bool privacyRequest;  // the privacy options form, else the consent form
  Form whileWaiting;
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedConsentFormTest : public SimulatedAdsTest,
                                 public ::testing::WithParamInterface<FormCase> {};

TEST_P(SimulatedConsentFormTest, AFormIsOnScreenUntilItsAnswerIsHandedOver) {
  Options options = quick();
  options.callbackDelaySeconds = 0.5;
  // The case edits the options last, on top of the common delay, so it states only what differs
  // from a quick set-up.
  GetParam().configure(options);
  startStepped(options);  // the answer comes when the test moves the clock, never before
  adsdk::SimulatedConsentService& consent = sdk->consent();
  EXPECT_EQ(consent.formOnScreen(), Form::None);
  // A count, not a flag, so an answer given twice would show.
  int answers = 0;
  const auto done = [&answers](const std::optional<adsdk::FormError>&) { ++answers; };
  if (GetParam().privacyRequest) {
    consent.showPrivacyOptionsForm(done);
  } else {
    consent.loadAndShowConsentFormIfRequired(done);
  }
  EXPECT_EQ(consent.formOnScreen(), GetParam().whileWaiting);
  // 0.49 s and then 0.01 s make up the 0.5 s delay: one look just before the answer is due and one
  // when it is.
  advance(0.49);
  EXPECT_EQ(consent.formOnScreen(), GetParam().whileWaiting);
  EXPECT_EQ(answers, 0);
  advance(0.01);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(consent.formOnScreen(), Form::None);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SimulatedConsentFormTest,
    ::testing::Values(
        FormCase{"ARequiredConsentForm", [](Options& o) { o.formRequired = true; }, false,
                 Form::Consent},
        FormCase{"NoFormWhereNoneIsRequired", [](Options&) {}, false, Form::None},
        FormCase{"NoFormWhereItCannotLoad",
                 [](Options& o) {
                   // Both flags are needed: with no form required, nothing would try to load and
                   // the case would equal the one before it.
                   o.formRequired = true;
                   o.formSucceeds = false;
                 },
                 false, Form::None},
        FormCase{"ThePrivacyOptionsForm", [](Options&) {}, true, Form::PrivacyOptions},
        FormCase{"NoPrivacyFormWhereItCannotShow",
                 [](Options& o) { o.privacyFormSucceeds = false; }, true, Form::None}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace adsdk_testing
