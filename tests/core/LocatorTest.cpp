// The service locator: exact-type lookups, the sweep of destroyed entries,
// Provide and Overwrite, the log print-out, and the second locator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

using game::Locator;
using ::testing::ElementsAre;

namespace {

struct Radar : engine::Component {};
struct Pools : engine::Component {};
// Derives from Radar so that a test can tell an exact-type lookup from one that would accept
// subclasses.
struct BigRadar : Radar {};

// Gives every test a living Locator, since the static calls work on the current instance and throw
// without one. Its list starts empty, which the counts in the tests rely on.
class LocatorTest : public testing_support::EngineTest {
 protected:
  LocatorTest() {
    locatorObject = make("Services");
    locatorObject->addComponent<Locator>();
  }

  // Puts a new T on an object of its own and appends it through Add, not Provide, so several
  // entries of one type can be set up. The returned reference lets a test destroy the component or
  // compare it later.
  template <typename T>
  engine::Ref<T> registered(const std::string& name) {
    auto component = make(name)->addComponent<T>();
    Locator::Add(component.tryGet(), false);
    return component;
  }

  engine::Ref<engine::GameObject> locatorObject;
};

TEST_F(LocatorTest, GetReturnsTheFirstLivingEntryOfExactlyThatType) {
  auto first = registered<Radar>("First");
  auto second = registered<Radar>("Second");
  registered<Pools>("Pools");
  EXPECT_EQ(Locator::Get<Radar>(), first);
  EXPECT_EQ(Locator::IndexOf<Radar>(), 0);
  // Destroying the object leaves its entry in the list. The count therefore stays 3, and the
  // second radar is found at index 1, not moved up to 0.
  host->destroyImmediate(first->gameObject());
  EXPECT_EQ(Locator::Get<Radar>(), second) << "the destroyed one is skipped before any sweep";
  EXPECT_EQ(Locator::IndexOf<Radar>(), 1);
  EXPECT_EQ(Locator::Count(), 3);
}

TEST_F(LocatorTest, DerivedClassIsNeverFoundAsItsBase) {
  auto big = registered<BigRadar>("Big");
  EXPECT_FALSE(Locator::Get<Radar>().exists());
  EXPECT_FALSE(Locator::Contains<Radar>());
  EXPECT_EQ(Locator::Get<BigRadar>(), big);
}

TEST_F(LocatorTest, UnregisteredOrDestroyedTypeGivesNone) {
  EXPECT_FALSE(Locator::Get<Pools>().exists());
  auto pools = registered<Pools>("Pools");
  // Only the component is destroyed here, not its object; that is enough for the lookups to pass
  // over the entry.
  host->destroyImmediate(*pools);
  EXPECT_FALSE(Locator::Get<Pools>().exists());
  EXPECT_FALSE(Locator::Contains<Pools>());
  EXPECT_TRUE(Locator::ContainsTypeOf<Pools>()) << "ContainsTypeOf ignores liveness";
  EXPECT_EQ(Locator::IndexOf<Pools>(), -1);
}

TEST_F(LocatorTest, AddSweepsEveryDestroyedEntryConsecutiveOnesIncluded) {
  auto keep = registered<Pools>("Keep");
  std::vector<engine::Ref<Radar>> doomed;
  // Three neighbours in a row, because a sweep that erases an entry and then steps forward would
  // skip the one that slid into its place.
  for (int i = 0; i < 3; ++i) doomed.push_back(registered<Radar>("Doomed" + std::to_string(i)));
  auto last = registered<Pools>("Last");
  for (auto& radar : doomed) host->destroyImmediate(*radar);
  EXPECT_EQ(Locator::Count(), 5) << "destroyed entries stay until the next Add";
  auto fresh = registered<Radar>("Fresh");
  // Five entries lose the three dead ones and gain the fresh one: 5 - 3 + 1 = 3. The survivors
  // keep their order, and the new entry comes last.
  ASSERT_EQ(Locator::Count(), 3);
  EXPECT_EQ(Locator::Service()[0].component, engine::Ref<engine::Component>(keep));
  EXPECT_EQ(Locator::Service()[1].component, engine::Ref<engine::Component>(last));
  EXPECT_EQ(Locator::Service()[2].component, engine::Ref<engine::Component>(fresh));
}

TEST_F(LocatorTest, AddNeitherChecksDuplicatesNorReadsOverwrite) {
  auto radar = make("Radar")->addComponent<Radar>();
  Locator::Add(radar.tryGet(), true);
  // The same component goes in twice with the overwrite flag set, and both entries stay. Duplicate
  // handling belongs to Provide alone.
  Locator::Add(radar.tryGet(), true);
  EXPECT_EQ(Locator::Count(), 2);
}

TEST_F(LocatorTest, ProvideWithoutOverwriteAddsOnlyAnUnknownObjectOfAnUnknownType) {
  auto radar = registered<Radar>("Radar");
  auto otherRadar = make("Other")->addComponent<Radar>();
  // The first call offers an object already listed, the second a new object whose type is already
  // listed. Either reason is enough to leave the list alone.
  Locator::Provide(radar.tryGet(), false);
  Locator::Provide(otherRadar.tryGet(), false);
  EXPECT_EQ(Locator::Count(), 1);
  auto pools = make("Pools")->addComponent<Pools>();
  Locator::Provide(pools.tryGet(), false);
  EXPECT_EQ(Locator::Count(), 2);
}

TEST_F(LocatorTest, ProvideWithOverwriteReplacesTheLivingEntryInPlace) {
  registered<Pools>("Pools");
  registered<Radar>("Old");
  registered<Pools>("MorePools");
  auto replacement = make("New")->addComponent<Radar>();
  Locator::Provide(replacement.tryGet(), true);
  EXPECT_EQ(Locator::Count(), 3);
  // The old radar stood between two Pools entries. Index 1 shows that its slot was reused; erasing
  // and appending would have put the replacement at 2.
  EXPECT_EQ(Locator::IndexOf<Radar>(), 1);
  EXPECT_EQ(Locator::Get<Radar>(), replacement);
}

TEST_F(LocatorTest, OverwriteChangesNothingWhenOnlyDestroyedEntriesOfTheTypeExist) {
  auto old = registered<Radar>("Old");
  host->destroyImmediate(*old);
  auto replacement = make("New")->addComponent<Radar>();
  // The dead entry still makes the type count as listed, so nothing is appended, yet only a living
  // entry can be replaced. The replacement is dropped, and the count of 1 is the dead entry.
  Locator::Provide(replacement.tryGet(), true);
  EXPECT_EQ(Locator::Count(), 1);
  EXPECT_FALSE(Locator::Get<Radar>().exists());
  auto pools = make("Pools")->addComponent<Pools>();
  Locator::Provide(pools.tryGet(), true);
  EXPECT_EQ(Locator::Count(), 2) << "a type not in the list is appended";
}

TEST_F(LocatorTest, PrintAllServicesLogsTheRequesterThenEveryEntry) {
  auto requester = registered<Pools>("Pools");
  registered<Radar>("Radar");
  // Drops whatever the setup logged, so that the indexes below start at the print-out.
  log->clear();
  Locator::PrintAllServices(requester.tryGet());
  const auto entries = log->entries();
  // One line for the requester plus one for each of the two entries. The requester is registered
  // too and so appears twice.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].message,
            "<color=cyan>I.PrintAllServices().requestedBy: Pools (Pools)</color>\n");
  EXPECT_EQ(entries[0].context, "Pools (Pools)");
  EXPECT_EQ(entries[1].message,
            "<color=blue>I.PrintAllServices().services: Pools (Pools)</color>\n");
  EXPECT_EQ(entries[2].message,
            "<color=blue>I.PrintAllServices().services: Radar (Radar)</color>\n");
  EXPECT_EQ(entries[2].context, "Radar (Radar)");
  for (const auto& entry : entries) EXPECT_EQ(entry.level, engine::LogLevel::Info);
}

TEST_F(LocatorTest, SecondLocatorDestroysItsOwnObjectAtTheEndOfTheFrame) {
  registered<Radar>("Radar");
  // Kept to show that the surviving instance is the earlier one and that its list is untouched by
  // the second locator.
  auto first = Locator::I();
  auto duplicate = make("MoreServices");
  duplicate->addComponent<Locator>();
  // Destruction is deferred: the object still exists right after the component is added and is
  // gone once the frame has run.
  EXPECT_TRUE(duplicate.exists());
  host->tick();
  EXPECT_FALSE(duplicate.exists());
  EXPECT_EQ(Locator::I(), first);
  EXPECT_EQ(Locator::Count(), 1);
}

TEST_F(LocatorTest, LocatorSurvivesSceneLoads) {
  host->scenes().addToBuild("Level1", [](engine::Engine&) {});
  auto radar = registered<Radar>("Radar");
  // Loading replaces the scene and destroys the radar. Its entry may remain in the surviving
  // locator, but Get returns living components only.
  host->scenes().load("Level1");
  EXPECT_TRUE(Locator::Exists());
  EXPECT_FALSE(Locator::Get<Radar>().exists()) << "the radar went with its scene";
}

// Uses plain TEST, because the fixture would create the locator that has to be absent here.
TEST(LocatorWithoutInstanceTest, EveryOperationFailsWithAMissingReference) {
  engine::Engine host;  // no locator in this process's current engine
  // Exists is the call to make first when a locator may be absent: it answers false where the
  // others throw.
  EXPECT_FALSE(Locator::Exists());
  EXPECT_THROW(Locator::Get<Radar>(), engine::MissingReferenceError);
  EXPECT_THROW(Locator::Count(), engine::MissingReferenceError);
}

}  // namespace
