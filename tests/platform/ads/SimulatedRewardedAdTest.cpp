// An ad's turn on screen: timed by game or real time, closed early by the
// player with or without the reward, and the showings that cannot open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "SimulatedAdsTest.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/ads/SimulatedRewardedAd.h"

namespace adsdk_testing {
namespace {

using adsdk::AdError;
using adsdk::RewardedAd;
using adsdk::SimulatedMobileAds;
using adsdk::SimulatedRewardedAd;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// One frame of the host at 60 frames a second, used to work out how much of a turn has passed.
constexpr double kFrame = 1.0 / 60.0;

// Takes one turn through frozen time, a part of its length and its end. The ad cannot be shown
// again from the moment it opens, and the reward comes before the close.
TEST_F(SimulatedAdsTest, AGameClockTurnLastsItsGameSecondsThenRewardsThenCloses) {
  Options options = quick();
  options.showClock = Clock::Game;
  options.showSeconds = 0.5;
  // Differs from the "coins 1" of the other tests, so the event text proves that the configured
  // reward is the one handed over.
  options.reward = {"gems", 3};
  start(options);
  std::shared_ptr<RewardedAd> ad = loadAd();
  ASSERT_NE(ad, nullptr);
  AdEvents events;
  events.watch(*ad);

  ad->show(events.reward());
  // Read from the game clock, the one that times this turn; the bounds below are in game seconds
  // too.
  const double shownAt = host->time().time();
  EXPECT_FALSE(ad->canShowAd());
  ASSERT_TRUE(sdk->showing().has_value());
  EXPECT_EQ(sdk->showing()->adUnitId, kAdUnit);
  EXPECT_DOUBLE_EQ(sdk->showing()->secondsLeft, 0.5);

  // Frozen game time holds the turn however many frames run.
  host->time().setTimeScale(0);
  host->runFrames(120);
  EXPECT_THAT(events.seen, IsEmpty());
  EXPECT_DOUBLE_EQ(sdk->showing()->secondsLeft, 0.5);

  host->time().setTimeScale(1);
  host->runFrames(15);
  ASSERT_TRUE(sdk->showing().has_value());
  // 15 frames are 0.25 s, which leaves 0.25 s of the turn.
  EXPECT_NEAR(sdk->showing()->secondsLeft, 0.5 - 15 * kFrame, 1e-9);
  while (events.seen.empty() && host->time().time() - shownAt < 2.0) host->tick();
  // The loop gives up after 2 s of game time, so a turn that never ended would fail the checks
  // below and not hang the test.
  const double endedAfter = host->time().time() - shownAt;

  // The end is noticed on a frame, so it may come up to two frames late: between 0.5 s and about
  // 0.533 s, with a hair of room below for rounding.
  EXPECT_GE(endedAfter, 0.5 - 1e-6);
  EXPECT_LE(endedAfter, 0.5 + 2 * kFrame);
  EXPECT_THAT(events.seen, ElementsAre("reward gems 3", "closed"));
  EXPECT_FALSE(sdk->showing().has_value());
  EXPECT_FALSE(ad->canShowAd());
  EXPECT_EQ(sdk->counters().adsShown, 1);
}

// A real-clock turn of 0.3 s: on the SDK thread's timer, whether frames run or not.
class SimulatedAdsRealTurnTest : public SimulatedAdsTest {
 public:
  // Loads an ad (on the SDK's own clock when `stepped`) and shows it.
  void show(bool stepped) {
    Options options = quick();
    options.showClock = Clock::Real;
    options.showSeconds = 0.3;
    if (stepped) {
      startStepped(options);
    } else {
      start(options);
    }
    ad = loadAd();
    // A failed ASSERT leaves only this method, which is why the tests call it inside
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(ad, nullptr);
    events.watch(*ad);
    ad->show(events.reward());
    EXPECT_FALSE(ad->canShowAd());
  }

  // Members and not locals of show(), because the turn and its events go on after that method
  // returns.
  std::shared_ptr<RewardedAd> ad;
  AdEvents events;
};

TEST_F(SimulatedAdsRealTurnTest, ItLastsItsSecondsOfTheSdksClockWhateverTheGameTime) {
  // A clock the frames do not move: only the test ends the turn.
  ASSERT_NO_FATAL_FAILURE(show(true));
  host->tick(30.0);  // half a minute of game time in one frame
  EXPECT_THAT(events.seen, IsEmpty());
  ASSERT_TRUE(sdk->showing().has_value());
  EXPECT_DOUBLE_EQ(sdk->showing()->secondsLeft, 0.3);

  // 0.29 s of the 0.3 s turn: still on screen, with 0.01 s left.
  advance(0.29);
  EXPECT_THAT(events.seen, IsEmpty());
  ASSERT_TRUE(sdk->showing().has_value());
  EXPECT_NEAR(sdk->showing()->secondsLeft, 0.01, 1e-6);
  // advanceTo() takes a point in time, so the last step is added to the present reading. No frame
  // runs here, which separates the end of the turn from the delivery of its events.
  clock->advanceTo(clock->seconds() + 0.01);
  EXPECT_FALSE(sdk->showing().has_value());
  EXPECT_THAT(events.seen, IsEmpty()) << "events wait for the next frame";
  host->tick();
  EXPECT_THAT(events.seen, ElementsAre("reward coins 1", "closed"));
}

TEST_F(SimulatedAdsRealTurnTest, OnTheWallClockItEndsByItselfAfterItsSeconds) {
  // Read before the ad is loaded and shown, so the measured time covers the whole turn. A reading
  // taken after the showing could miss its start and fall short of 300 ms.
  const auto shownAt = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(show(false));
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));  // no frame meanwhile
  EXPECT_GE(std::chrono::steady_clock::now() - shownAt, 300ms);
  EXPECT_FALSE(sdk->showing().has_value());
  EXPECT_THAT(events.seen, IsEmpty()) << "events wait for the next frame";
  host->tick();
  EXPECT_THAT(events.seen, ElementsAre("reward coins 1", "closed"));
}

// Which clock times the turn, and whether the player closes the ad having earned the reward.
struct CloseCase {
  std::string name;
  Clock clock;
  bool rewardEarned;
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedAdsCloseTest : public SimulatedAdsTest,
                              public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SimulatedAdsCloseTest, ThePlayerClosingTheAdEndsTheTurnOnce) {
  // A real-clock turn keeps the SDK's clock, which only the test moves: the
  // player closes it before its end on any machine.
  Options options = quick();
  options.showClock = GetParam().clock;
  options.showSeconds = 0.2;
  startStepped(options);
  std::shared_ptr<RewardedAd> ad = loadAd();
  ASSERT_NE(ad, nullptr);
  AdEvents events;
  events.watch(*ad);
  ad->show(events.reward());
  // Two frames are about 0.033 s of a 0.2 s turn, so the ad is still up when the player closes it.
  host->runFrames(2);

  EXPECT_TRUE(sdk->closeShowing(GetParam().rewardEarned));
  EXPECT_FALSE(sdk->showing().has_value());
  // Asks for the reward on purpose: if a second close took effect, an extra reward or close would
  // show up in the events.
  EXPECT_FALSE(sdk->closeShowing(true)) << "nothing left on screen";
  settle();
  // Past the turn's own end on either clock: the timer finds the turn over.
  advance(0.5);
  // The step before moved the SDK's clock and this one moves game time, so the turn's own end is
  // passed whichever clock it uses.
  host->runFor(0.5);
  settle();
  EXPECT_TRUE(sdk->waitForIdle(0ms)) << "nothing is left to run";

  if (GetParam().rewardEarned) {
    EXPECT_THAT(events.seen, ElementsAre("reward coins 1", "closed"));
  } else {
    EXPECT_THAT(events.seen, ElementsAre("closed"));
  }
  EXPECT_FALSE(ad->canShowAd());
}

INSTANTIATE_TEST_SUITE_P(Closes, SimulatedAdsCloseTest,
                         ::testing::Values(CloseCase{"GameClockWithoutReward", Clock::Game, false},
                                           CloseCase{"GameClockWithReward", Clock::Game, true},
                                           CloseCase{"RealClockWithoutReward", Clock::Real, false},
                                           CloseCase{"RealClockWithReward", Clock::Real, true}),
                         [](const auto& info) { return info.param.name; });

// Used both to provoke the failure and as the expected error, so the two texts must agree.
AdError internalError() {
  AdError error;
  error.code = 0;
  error.message = "Internal error.";
  return error;
}

struct CannotOpenCase {
  std::string name;
  // Brings the ad (already loaded and watched) to the state under test.
  std::function<void(SimulatedAdsTest&, RewardedAd&)> prepare;
  AdError expected;
  // True only where another ad holds the screen: that refusal does not use the ad up, so it can be
  // shown later.
  bool showableAfter;
  friend void PrintTo(const CannotOpenCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedAdsCannotOpenTest : public SimulatedAdsTest,
                                   public ::testing::WithParamInterface<CannotOpenCase> {};

TEST_P(SimulatedAdsCannotOpenTest, OnlyTheFailedToOpenHandlersRun) {
  start();
  std::shared_ptr<RewardedAd> ad = loadAd();
  ASSERT_NE(ad, nullptr);
  AdEvents events;
  events.watch(*ad);
  GetParam().prepare(*this, *ad);
  // Drops what the preparation itself caused, such as the close of the first showing in the
  // AlreadyShown case.
  events.seen.clear();
  // Something is on screen here only in the AnotherAdOnScreen case; the failed showing must
  // neither remove it nor open a second one.
  const std::optional<SimulatedMobileAds::Showing> before = sdk->showing();

  ad->show(events.reward());
  // The failure is not reported from within show(); it arrives once the SDK has settled.
  EXPECT_THAT(events.seen, IsEmpty());
  settle();
  EXPECT_EQ(sdk->showing().has_value(), before.has_value()) << "the screen is left as it was";
  host->runFor(1.0);  // longer than a turn: nothing else follows

  EXPECT_THAT(events.seen, ElementsAre("failed: " + GetParam().expected.toString()));
  EXPECT_EQ(ad->canShowAd(), GetParam().showableAfter);

  // The failure is not armed again: with the screen free, a fresh ad opens.
  sdk->closeShowing(false);
  // The close just made frees the screen in the AnotherAdOnScreen case. In the others nothing is
  // up, so its result is ignored.
  std::shared_ptr<RewardedAd> fresh = loadAd();
  ASSERT_NE(fresh, nullptr);
  fresh->show(nullptr);
  EXPECT_TRUE(sdk->showing().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Showings, SimulatedAdsCannotOpenTest,
    ::testing::Values(CannotOpenCase{"Provoked",
                                     [](SimulatedAdsTest& test, RewardedAd&) {
                                       test.sdk->failNextShowing(internalError());
                                     },
                                     internalError(), false},
                      CannotOpenCase{"Destroyed",
                                     [](SimulatedAdsTest&, RewardedAd& ad) { ad.destroy(); },
                                     SimulatedRewardedAd::destroyedError(), false},
                      CannotOpenCase{"AlreadyShown",
                                     [](SimulatedAdsTest& test, RewardedAd& ad) {
                                       // Shown, closed and settled in full, so that the events of
                                       // this first turn are delivered before the test clears the
                                       // list.
                                       ad.show(nullptr);
                                       test.sdk->closeShowing(true);
                                       test.settle();
                                     },
                                     SimulatedRewardedAd::alreadyShownError(), false},
                      CannotOpenCase{"AnotherAdOnScreen",
                                     [](SimulatedAdsTest& test, RewardedAd&) {
                                       // The local pointer goes when the preparation ends, yet the
                                       // showing stays up: the error expected here depends on it.
                                       std::shared_ptr<RewardedAd> other = test.loadAd();
                                       other->show(nullptr);
                                     },
                                     SimulatedRewardedAd::anotherAdOnScreenError(), true}),
    [](const auto& info) { return info.param.name; });

// Needs no SDK, as the errors come from static functions. The text form puts the message first,
// then the code and the domain.
TEST(SimulatedAdErrorsTest, ShowingErrorsReadAsTheirTextForm) {
  EXPECT_EQ(SimulatedRewardedAd::alreadyShownError().toString(),
            "The ad has already been shown. (code 1, com.stagestrike.ads)");
  EXPECT_EQ(SimulatedRewardedAd::destroyedError().toString(),
            "The ad was destroyed. (code 2, com.stagestrike.ads)");
}

}  // namespace
}  // namespace adsdk_testing
