// The simulated ads SDK itself: initialisation and its adapters, loads and
// the seeded fill rate, the thread every callback runs on in each delivery
// mode, and what its destruction leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SimulatedAdsTest.h"
#include "platform/ads/SimulatedMobileAds.h"

namespace adsdk_testing {
namespace {

using adsdk::AdapterState;
using adsdk::AdapterStatus;
using adsdk::AdError;
using adsdk::InitializationStatus;
using adsdk::RewardedAd;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using namespace std::chrono_literals;

using Adapters = std::vector<std::pair<std::string, AdapterStatus>>;

// Follows one initialisation through its two stages: the delay on the SDK's clock, then the wait
// for a frame that runs the posted callback. Each stage is checked to be silent before the next
// begins.
TEST_F(SimulatedAdsTest, InitialisationReportsTheAdaptersInTheirOrderAfterTheDelay) {
  Options options = quick();
  options.initDelaySeconds = 0.1;
  // The names are deliberately not in alphabetical order: a container sorted by key would report
  // Alpha, Mu, Zeta and fail the match below.
  options.adapters = {{"com.example.Zeta", {AdapterState::Ready, "Ready.", 10}},
                      {"com.example.Alpha", {AdapterState::NotReady, "Timeout.", 30000}},
                      {"com.example.Mu", {AdapterState::Ready, "", 5}}};
  startStepped(options);  // a clock only the test moves: the delay is exact
  std::vector<InitializationStatus> statuses;

  sdk->initialize([&](const InitializationStatus& status) { statuses.push_back(status); });
  // A frame with the clock still at its start: frames alone must not complete the initialisation.
  host->tick();
  EXPECT_THAT(statuses, IsEmpty());
  advance(0.099);
  EXPECT_THAT(statuses, IsEmpty()) << "not before the delay";
  // Moves the clock without running a frame, so the completion can be seen waiting in the
  // dispatcher.
  clock->advanceTo(0.1);
  // A bound of zero asks whether the SDK is idle already, without giving it more time.
  EXPECT_TRUE(sdk->waitForIdle(0ms));
  EXPECT_THAT(statuses, IsEmpty()) << "posted for the next frame, not run on the SDK thread";
  host->tick();

  ASSERT_EQ(statuses.size(), 1u);
  std::vector<std::pair<std::string, AdapterState>> states;
  // Keeps name and state only, which lets one matcher check both the order and the states; the
  // description is checked on its own.
  for (const auto& [name, status] : statuses[0].adapters) states.emplace_back(name, status.state);
  EXPECT_THAT(states, ElementsAre(Pair("com.example.Zeta", AdapterState::Ready),
                                  Pair("com.example.Alpha", AdapterState::NotReady),
                                  Pair("com.example.Mu", AdapterState::Ready)));
  EXPECT_EQ(statuses[0].adapters[1].second.description, "Timeout.");
  EXPECT_EQ(sdk->counters().initialisationsStarted, 1);
}

// A fill rate and a set of adapters, with the adapter expected to fill each load.
struct LoadCase {
  std::string name;
  double fillRate;
  // Empty means the adapters that the quick options already carry, not an SDK without adapters.
  Adapters adapters;
  std::optional<std::string> filledBy;  // none: every load fails with "No fill."
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedAdsLoadTest : public SimulatedAdsTest,
                             public ::testing::WithParamInterface<LoadCase> {};

// Three loads are requested before any is delivered, then each result is checked for its ad or its
// error, and the response ids for repeats.
TEST_P(SimulatedAdsLoadTest, EachLoadGetsAnAdOrANoFillError) {
  const LoadCase& param = GetParam();
  Options options = quick();
  options.fillRate = param.fillRate;
  if (!param.adapters.empty()) options.adapters = param.adapters;
  start(options);
  struct Result {
    std::shared_ptr<RewardedAd> ad;
    std::optional<AdError> error;
  };
  // The callbacks hold a reference to this vector, so they must all have run before the test
  // returns; settle() sees to that.
  std::vector<Result> results;

  for (int i = 0; i < 3; ++i) {
    sdk->loadRewardedAd(kAdUnit, {},
                        [&](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error) {
                          results.push_back({std::move(ad), error});
                        });
  }
  settle();

  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(sdk->counters().loadsRequested, 3);
  std::vector<std::string> ids;
  for (const Result& result : results) {
    // Both sides are booleans, so unequal means exactly one is set. With an ad and no error it
    // compares false with true and passes; with neither it compares true with true and fails.
    EXPECT_NE(result.ad == nullptr, !result.error.has_value()) << "exactly one of ad and error";
    if (param.filledBy) {
      ASSERT_NE(result.ad, nullptr);
      EXPECT_TRUE(result.ad->canShowAd());
      const std::optional<adsdk::ResponseInfo> info = result.ad->responseInfo();
      ASSERT_TRUE(info.has_value());
      EXPECT_EQ(info->adapter, *param.filledBy);
      EXPECT_EQ(info->latencyMillis, 20);
      EXPECT_EQ(info->toString(), "{ response id: " + info->responseId +
                                      ", adapter: " + *param.filledBy + ", latency: 20 ms }");
      ids.push_back(info->responseId);
    } else {
      ASSERT_TRUE(result.error.has_value());
      EXPECT_EQ(result.error->code, 3);
      EXPECT_EQ(result.error->toString(), "No fill. (code 3, com.stagestrike.ads)");
    }
  }
  // std::unique only finds neighbours that are equal, hence the sort. In the cases without a fill
  // the list is empty and the check holds trivially.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "response ids repeat";
}

// The second case puts an adapter that is not ready first and two ready ones after it, so the
// choice must skip the first and stop at the second. The last two cases reach the same error by
// different ways: a fill rate of 0, and a fill rate of 1 with no adapter to serve it.
INSTANTIATE_TEST_SUITE_P(
    FillRates, SimulatedAdsLoadTest,
    ::testing::Values(LoadCase{"EveryLoadFills", 1.0, {}, "com.stagestrike.ads.StageStrikeAdapter"},
                      LoadCase{"TheFirstReadyAdapterFills",
                               1.0,
                               {{"com.example.Down", {AdapterState::NotReady, "Timeout.", 0}},
                                {"com.example.Up", {AdapterState::Ready, "Ready.", 0}},
                                {"com.example.AlsoUp", {AdapterState::Ready, "Ready.", 0}}},
                               "com.example.Up"},
                      LoadCase{"NoLoadFills", 0.0, {}, std::nullopt},
                      LoadCase{"NoAdapterIsReady",
                               1.0,
                               {{"com.example.Down", {AdapterState::NotReady, "Timeout.", 0}}},
                               std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Which of 24 loads filled ("F") or not ("-"), and the response ids handed out.
std::pair<std::string, std::vector<std::string>> fillSequence(SimulatedAdsTest& test,
                                                              std::uint32_t seed) {
  // Each call starts an SDK anew with the given seed, so the sequence is counted from that seed's
  // first load.
  Options options = quick();
  options.fillRate = 0.5;
  options.randomSeed = seed;
  test.start(options);
  std::string fills;
  std::vector<std::string> ids;
  for (int i = 0; i < 24; ++i) {
    // The callback writes to this function's locals by reference; settle() has to deliver all 24
    // before the return copies them.
    test.sdk->loadRewardedAd(kAdUnit, {},
                             [&](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>&) {
                               fills += ad ? 'F' : '-';
                               if (ad) ids.push_back(ad->responseInfo()->responseId);
                             });
  }
  test.settle();
  return {fills, ids};
}

// Runs seed 7 twice and seed 8 once. The two equal runs show that the outcome depends on the seed
// alone, the third that the seed matters at all.
TEST_F(SimulatedAdsTest, AHalfFillRateGivesTheSameSequenceForTheSameSeed) {
  const auto first = fillSequence(*this, 7);
  const auto again = fillSequence(*this, 7);
  const auto otherSeed = fillSequence(*this, 8);

  ASSERT_EQ(first.first.size(), 24u);
  // Both letters must occur, since a rate stuck at 0 or 1 would repeat itself just as well.
  EXPECT_NE(first.first.find('F'), std::string::npos) << first.first;
  EXPECT_NE(first.first.find('-'), std::string::npos) << first.first;
  // Compares the pairs whole: the fills and also the response ids.
  EXPECT_EQ(again, first);
  EXPECT_NE(otherSeed.first, first.first);
  EXPECT_NE(otherSeed.second.at(0), first.second.at(0)) << "ids start from the seed";
}

// ---- delivery modes ----

class SimulatedAdsDeliveryTest : public SimulatedAdsTest,
                                 public ::testing::WithParamInterface<bool> {
 public:
  // Runs inside the callbacks, so the thread id stored is that of the delivering thread. The lock
  // is needed because that may be the SDK thread while the test reads the list.
  void record(std::string what) {
    std::lock_guard lock(mutex);
    calls.emplace_back(std::move(what), std::this_thread::get_id());
  }
  // Returns a copy made under the lock, so the caller can walk it while callbacks still arrive.
  std::vector<std::pair<std::string, std::thread::id>> recorded() {
    std::lock_guard lock(mutex);
    return calls;
  }
  // Waits for the SDK thread, then runs the delivering frame when events go
  // to the main thread; checks that nothing arrived before that frame.
  void deliver() {
    // Taken before the wait, so anything that arrives during it counts as early. Only main-thread
    // mode compares it: on the SDK thread, arriving during the wait is the expected course.
    const std::size_t before = recorded().size();
    ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
    if (GetParam()) {
      EXPECT_EQ(recorded().size(), before) << "delivered before the frame";
      host->tick();
    }
  }

  // Guards `calls` only; `ad` relies on the wait for an idle SDK instead.
  std::mutex mutex;
  std::vector<std::pair<std::string, std::thread::id>> calls;
  std::shared_ptr<RewardedAd> ad;
};

// The parameter picks the delivery mode. The same requests and showings run in both, and every
// recorded call must carry the one expected thread id.
TEST_P(SimulatedAdsDeliveryTest, EveryCallbackRunsOnTheThreadTheModeSays) {
  const bool onMainThread = GetParam();
  Options options = quick();
  // A real-clock turn ends on the SDK's own timer. deliver() runs no frame in SDK-thread mode, so
  // a turn timed by game time would never end there.
  options.showClock = Clock::Real;
  options.showSeconds = 0.05;
  start(options, onMainThread);

  sdk->initialize([this](const InitializationStatus&) { record("initialised"); });
  sdk->loadRewardedAd(kAdUnit, {},
                      [this](std::shared_ptr<RewardedAd> loaded, const std::optional<AdError>&) {
                        ad = std::move(loaded);  // read only after the SDK went idle
                        record("loaded");
                      });
  sdk->consent().requestInfoUpdate({}, [this](const auto&) { record("consent updated"); });
  sdk->consent().showPrivacyOptionsForm([this](const auto&) { record("privacy form"); });
  deliver();
  ASSERT_NE(ad, nullptr);
  // The handlers can be added only now, as the ad does not exist until the first delivery, and
  // they must be in place before the showing.
  ad->addClosedHandler([this] { record("closed"); });
  ad->addFailedToOpenHandler([this](const AdError&) { record("failed to open"); });
  ad->show([this](const adsdk::Reward&) { record("reward"); });
  deliver();
  // The ad is used up, so this showing fails to open. Its reward callback must stay silent:
  // "second reward" would be an extra element in the match below.
  ad->show([this](const adsdk::Reward&) { record("second reward"); });
  deliver();

  // The check that follows keeps the two modes distinguishable: if the SDK thread were the test's
  // own, either expectation would pass.
  const std::thread::id expected = onMainThread ? std::this_thread::get_id() : sdk->sdkThreadId();
  EXPECT_NE(sdk->sdkThreadId(), std::this_thread::get_id());
  std::vector<std::string> names;
  for (const auto& [name, thread] : recorded()) {
    names.push_back(name);
    EXPECT_EQ(thread, expected) << name;
  }
  // The four requests were made together, so only the ad's own events have a set order.
  EXPECT_THAT(
      names, ::testing::UnorderedElementsAre("initialised", "loaded", "consent updated",
                                             "privacy form", "reward", "closed", "failed to open"));
  EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
              ElementsAre("reward", "closed", "failed to open"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SimulatedAdsDeliveryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MainThread" : "SdkThread"; });

// ---- destruction ----

TEST_F(SimulatedAdsTest, DestroyingTheSdkDropsItsPendingWorkAndLeavesItsAdsInert) {
  start();
  std::shared_ptr<RewardedAd> ad = loadAd();
  ASSERT_NE(ad, nullptr);
  AdEvents events;
  events.watch(*ad);
  // Shared by both SDKs below. It must stay 0, whether the completion was already posted or still
  // delayed.
  int initialised = 0;
  sdk->initialize([&](const InitializationStatus&) { ++initialised; });
  ASSERT_TRUE(
      sdk->waitForIdle(testing_support::kHangBound));  // its completion now waits in the dispatcher
  Options slow = quick();
  // Far above the 5 s allowed for stopping, so a destructor that waited for the queued task would
  // fail the bound.
  slow.initDelaySeconds = 30;

  // A second SDK with a long task still queued.
  auto slowSdk = std::make_unique<adsdk::SimulatedMobileAds>(host->sharedDispatcher(), slow);
  slowSdk->initialize([&](const InitializationStatus&) { ++initialised; });
  const auto stopping = std::chrono::steady_clock::now();
  slowSdk.reset();
  sdk.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 5s) << "waited for the queued task";

  // The dispatcher belongs to the host and outlives both SDKs, so these frames would run any
  // completion left in it.
  host->runFrames(3);
  EXPECT_EQ(initialised, 0);
  // The test's pointer keeps the ad alive past its SDK. Showing it then does nothing at all: not
  // even the failed-to-open handler runs.
  EXPECT_FALSE(ad->canShowAd());
  ad->show(events.reward());
  host->runFrames(3);
  EXPECT_THAT(events.seen, IsEmpty());
  EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
}  // namespace adsdk_testing
