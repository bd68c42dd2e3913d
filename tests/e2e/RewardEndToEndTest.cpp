// A reward along its whole road, in the real host as an Android app: the
// player's gun runs dry in the first level, the ammunition pop-up opens, and
// its button pays 15 shots, once after a rewarded ad from the simulated ads
// SDK (watched around the app-not-responding supervisor) and once without an
// ad because the caller-ID partnership is on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ads/ANRSupervisorManager.h"
#include "ads/GoogleMobAds.h"
#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "game/GameRunner.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaVm.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/Firearm.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"
#include "ui/UIManager.h"

namespace {

class RewardEndToEndTest : public ::testing::TestWithParam<int> {
 protected:
  RewardEndToEndTest() {
    settings.saveFile = dir.path() / "player.db";
    settings.eventLog = dir.path() / "events.jsonl";
    settings.engine.platform = engine::RuntimePlatform::Android;
    settings.callerId.answerDelaySeconds = 0.0;
    settings.callerId.setupResult = GetParam();
    settings.ads.initDelaySeconds = 0.0;
    settings.ads.loadLatencySeconds = 0.0;
    settings.ads.showSeconds = 2.0;
  }

  // The menu settled, then the first level, then the pistol emptied until
  // the ammunition pop-up is up.
  void ReachTheAmmoPopUp(game::HeadlessRunner& runner) {
    std::ostringstream report;
    runner.RunHeadless(5, report);
    auto ui = game::Locator::Get<game::UIManager>();
    ui->PlayButtonLoadScene();
    engine::Engine& host = runner.engine();
    for (int i = 0; i < 300 && host.scenes().activeScene().name != "Level1"; ++i) host.tick();
    ASSERT_EQ(host.scenes().activeScene().name, "Level1");
    auto player = game::Locator::Get<kit::CharacterDriver>();
    player->selectWeapon(1);  // the pistol
    for (int i = 0; i < 120 && !player->gunInHand(); ++i) host.tick();
    gun = player->gunInHand();
    ASSERT_TRUE(gun);
    gun->clip = 0;
    gun->ammoCount = 0;
    host.tick();
    ASSERT_TRUE(ui->UIAdManager()->adDisplayed);
    ASSERT_TRUE(host.findObject("AmmoPopUp")->activeSelf());
    host.tick();  // the pop-up's first frame: a tap comes later than that
  }

  testing_support::TempDir dir;
  testing_support::LogCapture log;
  game::Settings settings;
  engine::Ref<kit::Firearm> gun;
};

TEST_P(RewardEndToEndTest, TheAmmunitionButtonPaysFifteenShotsWithAnAdOnlyWhileTheServiceIsOff) {
  const bool partnership = GetParam() == -1;
  game::HeadlessRunner runner(settings);
  ASSERT_NO_FATAL_FAILURE(ReachTheAmmoPopUp(runner));
  adsdk::SimulatedMobileAds& sdk = runner.adsSdk();
  ASSERT_NE(game::GoogleMobAds::instance->rewardedAd(), nullptr) << "an ad waits from the menu on";
  runner.android()->vm().clearCalls();

  runner.engine().findObject("AmmoAdButton")->getComponent<engine::Button>()->click();

  EXPECT_EQ(gun->ammoCount, 15);
  EXPECT_TRUE(log->contains("Ammo ad watched"));
  EXPECT_FALSE(runner.engine().findObject("AmmoPopUp")->activeSelf());
  EXPECT_EQ(log->contains("AD________"), !partnership);
  EXPECT_EQ(sdk.showing().has_value(), !partnership);
  const auto calls = runner.android()->vm().calls();
  if (partnership) {
    EXPECT_THAT(calls, ::testing::Not(::testing::Contains("ANRSupervisor.resume()")));
  } else {
    EXPECT_THAT(calls, ::testing::IsSupersetOf({"ANRSupervisor.resume()", "ANRSupervisor.stop()"}));
    // The ad plays out in game time, then the next one is loaded.
    for (int i = 0; i < 150; ++i) runner.engine().tick();
    ASSERT_TRUE(sdk.waitForIdle(std::chrono::seconds(2)));
    runner.engine().tick();
    EXPECT_TRUE(log->contains("Rewarded ad rewarded the user. Type: coins."));
    EXPECT_TRUE(log->contains("Rewarded Ad full screen content closed."));
    EXPECT_EQ(sdk.counters().loadsRequested, 2);
  }
  EXPECT_THAT(log->messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

// Weapon key 3 with nothing rented: the special weapon's slot is empty, so
// the empty pistol stays in hand under the pop-up and the button pays into it.
TEST_P(RewardEndToEndTest, TheEmptySpecialSlotsKeyLeavesThePistolUnderThePopUp) {
  game::HeadlessRunner runner(settings);
  ASSERT_NO_FATAL_FAILURE(ReachTheAmmoPopUp(runner));
  engine::Engine& host = runner.engine();
  host.input().setButton("Weapon3", true);
  host.tick();
  host.input().setButton("Weapon3", false);
  for (int i = 0; i < 30; ++i) host.tick();
  ASSERT_TRUE(host.findObject("AmmoPopUp")->activeSelf());

  host.findObject("AmmoAdButton")->getComponent<engine::Button>()->click();
  EXPECT_EQ(game::Locator::Get<kit::CharacterDriver>()->gunInHand(), gun);
  EXPECT_EQ(gun->ammoCount, 15);
  EXPECT_THAT(log->messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(CallerIdSetup, RewardEndToEndTest, ::testing::Values(-1, 0),
                         [](const auto& info) {
                           return info.param == -1 ? std::string("Finished")
                                                   : std::string("LeftByThePlayer");
                         });

}  // namespace
