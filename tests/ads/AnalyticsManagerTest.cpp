/*
 * Counts ad watches and sends level events through a real analytics manager, then checks the
 * fields, the stored data and what a recording analytics service received. The fixture installs
 * the recorder first; a test then makes a manager, runs one frame so that it reads its stored
 * totals and becomes the instance, and drives it with increments, scene loads and event calls. A
 * watch is counted in up to three scopes: a total kept in stored data, a session count kept across
 * scene loads, and a level count that a load clears. The parameterised suite runs the same checks
 * for the three kinds of watch, reaching their fields through member pointers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AnalyticsManager.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/StoredData.h"
#include "support/EngineTest.h"

namespace ads_testing {
namespace {

using engine::GameObject;
using engine::Ref;
using Parameters = analytics::EventParameters;

class AnalyticsManagerTest : public testing_support::EngineTest {
 protected:
  // The recorder is shared with the service, so a test can read the events after they were sent.
  // Both scenes go into the build here so that tests can load them by name.
  void SetUp() override {
    analytics::AnalyticsService::install(recorder);
    for (const char* scene : {"Level1", "Level2"}) host->scenes().addToBuild(scene, {});
  }
  // The service is held statically and outlives the fixture, so the recorder is taken out again
  // and no following test in the same program reports into it.
  void TearDown() override { analytics::AnalyticsService::install(nullptr); }

  // The counters as the menu scene places them (kept across loads), after
  // their first frame.
  Ref<game::AnalyticsManager> makeCounters() {
    // The stored totals are read in the tick at the end, so a test that wants a starting total has
    // to store it before calling this. The object is marked as kept before that frame, so the
    // scene loads in the tests leave it and the returned Ref in place.
    Ref<GameObject> object = make("Analytics");
    host->keepAcrossLoads(*object);
    Ref<game::AnalyticsManager> counters = object->addComponent<game::AnalyticsManager>();
    host->tick();
    return counters;
  }

  std::shared_ptr<analytics::RecordingAnalytics> recorder =
      std::make_shared<analytics::RecordingAnalytics>();
};

// One kind of watch: the method that counts it and the fields that method must change. Member
// pointers let one test body reach different fields for each row, as in `(*counters).*c.total`.
struct WatchCase {
  const char* name;
  void (game::AnalyticsManager::*increment)();
  const char* key;
  std::int32_t game::AnalyticsManager::*total;
  std::int32_t game::AnalyticsManager::*session;
  std::int32_t game::AnalyticsManager::*level;  // null: no level counter
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a row, where it would
// otherwise dump the struct's bytes.
void PrintTo(const WatchCase& watch, std::ostream* out) {
  *out << watch.name;
}

class AdWatches : public AnalyticsManagerTest, public ::testing::WithParamInterface<WatchCase> {};

// Counts twice with a scene load in between. The total starts at the stored 5 and goes to 6 and 7,
// the session goes 0, 1, 2, and the level count goes to 1, back to 0 at the load, then to 1 again.
TEST_P(AdWatches, CountInEveryScopeAndStoreTheTotal) {
  const WatchCase& c = GetParam();
  engine::StoredData::setInt(c.key, 5);
  Ref<game::AnalyticsManager> counters = makeCounters();
  EXPECT_EQ((*counters).*c.total, 5);

  ((*counters).*c.increment)();
  // The fallback of -1 is no value that counting from 5 can reach, so a missing key cannot pass
  // for a stored total.
  EXPECT_EQ(engine::StoredData::getInt(c.key, -1), 6);
  EXPECT_EQ((*counters).*c.total, 6);
  EXPECT_EQ((*counters).*c.session, 1);
  if (c.level) {
    EXPECT_EQ((*counters).*c.level, 1);
  }

  // A scene load clears the level counter only.
  host->scenes().load("Level1");
  ((*counters).*c.increment)();
  EXPECT_EQ(engine::StoredData::getInt(c.key, -1), 7);
  EXPECT_EQ((*counters).*c.session, 2);
  if (c.level) {
    EXPECT_EQ((*counters).*c.level, 1);
  }

  // Each increment touches only its own counters.
  int others = 0;
  // The row's own fields are skipped by comparing pointers, and the rest must still be zero. The
  // revive row skips three of the nine and sums six; the power-up row skips two and sums seven, as
  // its null level pointer equals no real member.
  for (auto member :
       {&game::AnalyticsManager::m_DeathVideosWatchedTotal,
        &game::AnalyticsManager::m_DeathVideosWatchedSession,
        &game::AnalyticsManager::m_AmmoVideosWatchedTotal,
        &game::AnalyticsManager::m_AmmoVideosWatchedSession,
        &game::AnalyticsManager::m_PowerUpVideosWatchedTotal,
        &game::AnalyticsManager::m_PowerUpVideosWatchedSession,
        &game::AnalyticsManager::m_NumberOfDeaths, &game::AnalyticsManager::m_NumberOfDeathWatches,
        &game::AnalyticsManager::m_NumberOfAmmoWatches}) {
    if (member != c.total && member != c.session && member != c.level)
      others += (*counters).*member;
  }
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(recorder->events().empty()) << "counting sends nothing";
}

// Starts the scopes at 2147483647 and counts twice. A plain increment there would overflow a
// signed integer, which is undefined behaviour and would typically give a negative count.
TEST_P(AdWatches, StayAtTheLargestCountInsteadOfTurningNegative) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  const WatchCase& c = GetParam();
  engine::StoredData::setInt(c.key, kLargest);
  Ref<game::AnalyticsManager> counters = makeCounters();
  (*counters).*c.session = kLargest;
  // Written after the first frame, because that frame clears the level counters. The total goes in
  // through stored data instead, because that frame reads it.
  if (c.level) (*counters).*c.level = kLargest;

  for (int watch = 0; watch < 2; ++watch) ((*counters).*c.increment)();
  EXPECT_EQ(engine::StoredData::getInt(c.key, -1), kLargest);
  EXPECT_EQ((*counters).*c.total, kLargest);
  EXPECT_EQ((*counters).*c.session, kLargest);
  if (c.level) {
    EXPECT_EQ((*counters).*c.level, kLargest);
  }
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores. A kind without a level counter passes null, and the tests then skip the level
// checks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdWatches,
    ::testing::Values(WatchCase{"Revive", &game::AnalyticsManager::IncrementDeathWatches,
                                "DVWTotal", &game::AnalyticsManager::m_DeathVideosWatchedTotal,
                                &game::AnalyticsManager::m_DeathVideosWatchedSession,
                                &game::AnalyticsManager::m_NumberOfDeathWatches},
                      WatchCase{"Ammo", &game::AnalyticsManager::IncrementAmmoWatches, "AVWTotal",
                                &game::AnalyticsManager::m_AmmoVideosWatchedTotal,
                                &game::AnalyticsManager::m_AmmoVideosWatchedSession,
                                &game::AnalyticsManager::m_NumberOfAmmoWatches},
                      WatchCase{"PowerUp", &game::AnalyticsManager::IncrementPowerUpWatches,
                                "PVWTotal", &game::AnalyticsManager::m_PowerUpVideosWatchedTotal,
                                &game::AnalyticsManager::m_PowerUpVideosWatchedSession, nullptr}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// A stored key overwrites its field at the first frame and a missing key leaves the field alone:
// the death total becomes the stored 2 while the ammo total stays at the 4 set by hand. That frame
// creates no key for the missing totals either; the first power-up watch stores its 1.
TEST_F(AnalyticsManagerTest, AbsentTotalsKeepTheirValueUntilTheFirstWatchStoresThem) {
  Ref<GameObject> object = make("Analytics");
  Ref<game::AnalyticsManager> counters = object->addComponent<game::AnalyticsManager>();
  counters->m_AmmoVideosWatchedTotal = 4;
  engine::StoredData::setInt("DVWTotal", 2);
  host->tick();
  EXPECT_EQ(counters->m_AmmoVideosWatchedTotal, 4);
  EXPECT_EQ(counters->m_DeathVideosWatchedTotal, 2);
  EXPECT_FALSE(engine::StoredData::hasKey("AVWTotal"));
  EXPECT_FALSE(engine::StoredData::hasKey("PVWTotal"));
  counters->IncrementPowerUpWatches();
  EXPECT_EQ(engine::StoredData::getInt("PVWTotal", -1), 1);
}

// Does not use makeCounters, because the fields have to be filled before the first frame. The
// level counters 3, 2 and 1 drop to 0 there, and the session count of 6 stays.
TEST_F(AnalyticsManagerTest, TheInstanceIsSetAtTheFirstFrameWhichClearsTheLevelCounters) {
  Ref<game::AnalyticsManager> counters = make("Analytics")->addComponent<game::AnalyticsManager>();
  counters->m_NumberOfDeaths = 3;
  counters->m_NumberOfDeathWatches = 2;
  counters->m_NumberOfAmmoWatches = 1;
  counters->m_AmmoVideosWatchedSession = 6;
  EXPECT_NE(game::AnalyticsManager::Instance, counters);
  host->tick();
  EXPECT_EQ(game::AnalyticsManager::Instance, counters);
  EXPECT_EQ(counters->m_NumberOfDeaths, 0);
  EXPECT_EQ(counters->m_NumberOfDeathWatches, 0);
  EXPECT_EQ(counters->m_NumberOfAmmoWatches, 0);
  EXPECT_EQ(counters->m_AmmoVideosWatchedSession, 6);
}

// The load of Level2 separates the two reports: the first carries 2 deaths, 2 death watches and 1
// ammo watch, the second just 1 death watch. Session and stored total run on across the load, so
// both end at 2 + 1 = 3.
TEST_F(AnalyticsManagerTest, ALevelCompletedReportsOnlyTheWatchesOfThatLevel) {
  Ref<game::AnalyticsManager> counters = makeCounters();
  host->scenes().load("Level1");
  counters->IncrementDeathWatches();
  counters->IncrementDeathWatches();
  counters->IncrementAmmoWatches();
  counters->m_NumberOfDeaths += 2;
  counters->LevelComplete("Level1Completed");

  host->scenes().load("Level2");
  counters->IncrementDeathWatches();
  counters->LevelComplete("Level2Completed");

  ASSERT_EQ(recorder->events().size(), 2u);
  const Parameters first{
      {"NumberOfDeaths", 2}, {"NumberOfDeathWatches", 2}, {"NumberOfAmmoWatches", 1}};
  // Counters at zero are still sent as parameters, not left out.
  const Parameters second{
      {"NumberOfDeaths", 0}, {"NumberOfDeathWatches", 1}, {"NumberOfAmmoWatches", 0}};
  EXPECT_EQ(recorder->events()[0].name, "Level1Completed");
  EXPECT_EQ(recorder->events()[0].parameters, first);
  EXPECT_EQ(recorder->events()[1].name, "Level2Completed");
  EXPECT_EQ(recorder->events()[1].parameters, second);
  EXPECT_EQ(counters->m_DeathVideosWatchedSession, 3);
  EXPECT_EQ(engine::StoredData::getInt("DVWTotal", -1), 3);
}

// Clearing depends on the manager being enabled when a scene loads: the count of 1 survives Level1
// and is cleared by Level2.
TEST_F(AnalyticsManagerTest, ADisabledManagerKeepsItsLevelCountersOverALoad) {
  Ref<game::AnalyticsManager> counters = makeCounters();
  counters->IncrementAmmoWatches();
  counters->setEnabled(false);
  host->scenes().load("Level1");
  EXPECT_EQ(counters->m_NumberOfAmmoWatches, 1);
  counters->setEnabled(true);
  host->scenes().load("Level2");
  EXPECT_EQ(counters->m_NumberOfAmmoWatches, 0);
}

TEST_F(AnalyticsManagerTest, LevelCompleteOnAnyManagerSendsTheCountersOfTheInstance) {
  Ref<game::AnalyticsManager> counters = makeCounters();
  counters->IncrementAmmoWatches();
  Ref<GameObject> spareObject = make("SpareAnalytics");
  // Made inactive before the component is added, and no frame runs afterwards, so the spare does
  // not take over as the instance. Its own 9 must not show up in the event.
  spareObject->setActive(false);
  Ref<game::AnalyticsManager> spare = spareObject->addComponent<game::AnalyticsManager>();
  spare->m_NumberOfAmmoWatches = 9;
  spare->LevelComplete("Level12Completed");
  ASSERT_EQ(recorder->events().size(), 1u);
  const Parameters expected{
      {"NumberOfDeaths", 0}, {"NumberOfDeathWatches", 0}, {"NumberOfAmmoWatches", 1}};
  EXPECT_EQ(recorder->events()[0].parameters, expected);
}

TEST_F(AnalyticsManagerTest, EventsGoOutInOrderWithTheNamesGivenAndTheGameTime) {
  Ref<game::AnalyticsManager> counters = makeCounters();
  counters->LevelStarted("Level10Started");
  host->runFor(0.5);
  counters->CustomEvent("Grenade ad Watched");
  counters->LevelComplete("Level10Completed");
  // These three calls add no event; the names recorded below stay at three.
  counters->SendOffDeathVideos();
  counters->SendOffAmmoVideos();
  counters->SendOffPowerUpVideos();

  const std::vector<std::string> expected{"Level10Started", "Grenade ad Watched",
                                          "Level10Completed"};
  EXPECT_EQ(recorder->names(), expected);
  EXPECT_TRUE(recorder->events()[0].parameters.empty());
  EXPECT_TRUE(recorder->events()[1].parameters.empty());
  EXPECT_EQ(recorder->events()[2].parameters.size(), 3u);
  // The half second of game time run between the two calls makes this strictly smaller.
  EXPECT_LT(recorder->events()[0].time, recorder->events()[1].time);
  // No frame has run since the event was sent, so its time must equal the clock's present value.
  EXPECT_DOUBLE_EQ(recorder->events()[2].time, host->time().time());
}

}  // namespace
}  // namespace ads_testing
