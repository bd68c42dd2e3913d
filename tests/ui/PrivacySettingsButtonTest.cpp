/*
 * Checks that a tap on the privacy button reaches the ads client and opens the consent screens in
 * order. A scripted SDK stands behind the ads layer and writes its calls to a journal, which the
 * tests read after the click. The fixture first lets the client go through its start-up frame and
 * then empties the journal and the log, so what is left comes from the tap.
 */
#include "ui/PrivacySettingsButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/GoogleMobAds.h"
#include "ads/ScriptedAdsSdk.h"
#include "platform/ads/MobileAds.h"
#include "platform/engine/Button.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

namespace {

using engine::Ref;

// The settings screen's privacy button, bound to its click as the scene binds
// it, beside the ads client that has had its first frame.
class PrivacySettingsButtonTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Installed before the client exists, so that the client's start-up calls already reach the
    // scripted SDK.
    adsdk::MobileAds::install(sdk);
    client = make("AdsClient")->addComponent<game::GoogleMobAds>();
    Ref<engine::GameObject> object = make("PrivacyButton");
    button = object->addComponent<engine::Button>();
    privacy = object->addComponent<game::PrivacySettingsButton>();
    // The callback holds a plain pointer to the component. Both components sit on the same object,
    // so the button does not outlive its target when that object is destroyed.
    button->onClick.add(
        engine::Callback<>::bind<&game::PrivacySettingsButton::ShowPrivacySettingsPopup>(
            privacy.tryGet()));
    host->tick();
    journal->clear();
    log->clear();
  }
  // The installed SDK is shared state outside the fixture; without this the next test would still
  // reach this one.
  void TearDown() override { adsdk::MobileAds::install(nullptr); }

  ads_testing::Journal journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<ads_testing::ScriptedAdsSdk> sdk =
      std::make_shared<ads_testing::ScriptedAdsSdk>(journal);
  Ref<game::GoogleMobAds> client;
  Ref<engine::Button> button;
  Ref<game::PrivacySettingsButton> privacy;
};

TEST_F(PrivacySettingsButtonTest, ATapOpensTheConsentFormThenThePrivacyOptions) {
  ASSERT_TRUE(button->click());
  EXPECT_EQ(*journal, (std::vector<std::string>{"consent.form", "consent.privacyOptions"}));
  EXPECT_FALSE(log->contains("Consent form loaded")) << "not the start-up road";
  EXPECT_EQ(sdk->count("ads.initialize"), 0);
}

TEST_F(PrivacySettingsButtonTest, WithoutAnAdsClientTheTapEndsWithAnErrorTheHostLogs) {
  host->destroyImmediate(*client);
  // guarded returns false because the click ends in an error. The host logs that error once, and
  // its text must name the missing client.
  EXPECT_FALSE(host->guarded([&] { button->click(); }));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors().front().find("GoogleMobAds"), std::string::npos) << errors().front();
  EXPECT_TRUE(journal->empty());
}

}  // namespace
