// A save whose file lasts only once a sync copies it (a browser's page): a
// write counts as saved only once the sync after it has finished, whatever
// SQLite said, and the store's messages say no more than that.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FullDiskVfs.h"
#include "StoreFileTest.h"
#include "platform/storage/SaveSync.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

using engine::LogLevel;
using engine::SqliteIntStore;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A sync that finishes only when the test says, as the browser's storage
// answers some frames later.
class LateSync final : public engine::SaveSync {
 public:
  void start(Done done) override { running.push_back(std::move(done)); }
  void saved(std::size_t writesSaved) override { told.push_back(writesSaved); }
  // Ends the oldest running sync.
  void finish(bool kept, const std::string& problem = {}) {
    ASSERT_FALSE(running.empty()) << "no sync runs";
    Done done = std::move(running.front());
    running.pop_front();
    done(kept, problem);
  }

  std::deque<Done> running;
  std::vector<std::size_t> told;  // writes saved, after each sync that kept the files
};

class SqliteIntStoreSyncTest : public StoreFileTest {
 protected:
  std::shared_ptr<LateSync> sync = std::make_shared<LateSync>();
};

TEST_F(SqliteIntStoreSyncTest, AWriteIsSavedOnlyOnceASyncStartedAfterItHasFinished) {
  SqliteIntStore store(file("save.db"));
  store.setSync(sync);
  ASSERT_NE(store.syncedWrites(), nullptr);
  const engine::SyncedWrites& writes = *store.syncedWrites();

  store.setInt("Level1", 3);
  ASSERT_THAT(sync->running, SizeIs(1)) << "a sync starts after the write";
  EXPECT_EQ(writes.saved(), 0u) << "SQLite took it, the sync has not finished";
  EXPECT_EQ(writes.unsavedCount(), 1u);
  // Writes while it runs wait for the next sync: this one began before them.
  store.setInt("Level2", 1);
  store.setInt("Level1", 2);
  EXPECT_THAT(sync->running, SizeIs(1)) << "one sync at a time";

  sync->finish(true);
  EXPECT_EQ(writes.saved(), 1u);
  EXPECT_EQ(writes.unsavedCount(), 2u) << "Level1's newer value and Level2 are not saved yet";
  ASSERT_THAT(sync->running, SizeIs(1)) << "the next sync starts for the writes that waited";
  sync->finish(true);
  EXPECT_EQ(writes.saved(), 3u);
  EXPECT_EQ(writes.unsavedCount(), 0u);
  EXPECT_THAT(sync->running, IsEmpty()) << "nothing left to sync";
  EXPECT_THAT(sync->told, ElementsAre(1u, 3u));
  EXPECT_THAT(log().messages(LogLevel::Error), IsEmpty());
}

TEST_F(SqliteIntStoreSyncTest, AFailedSyncSavesNothingAndTheStoreSaysSoUntilOneKeepsTheFiles) {
  {
    SqliteIntStore store(file("save.db"));
    store.setSync(sync);
    store.setInt("coins", 5);
    sync->finish(false, "the quota is used up");
    EXPECT_EQ(store.syncedWrites()->saved(), 0u);
    EXPECT_THAT(sync->told, IsEmpty());
    EXPECT_THAT(log().messages(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr(file("save.db").string()),
                                  HasSubstr("the quota is used up"), HasSubstr("not saved"))));
    EXPECT_THAT(sync->running, IsEmpty()) << "no retry in a loop";
    // A flush (a pause, a level's end) tries again.
    store.flushSoon();
    ASSERT_THAT(sync->running, SizeIs(1));
    sync->finish(false, "the quota is used up");
    log().clear();
  }
  // Closed with the value never kept: one error names it.
  EXPECT_THAT(log().messages(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("Closing with 1 value(s) not saved"),
                                HasSubstr("'coins'"), HasSubstr("the quota is used up"))));
}

TEST_F(SqliteIntStoreSyncTest, ClosingBeforeTheSyncFinishesNamesTheValuesAndItsLateEndIsIgnored) {
  {
    SqliteIntStore store(file("save.db"));
    store.setSync(sync);
    store.setInt("Level4", 2);
    log().clear();
  }
  EXPECT_THAT(log().messages(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("Closing with 1 value(s) not saved"),
                                HasSubstr("'Level4'"), HasSubstr("has not finished"))));
  sync->finish(true);  // after the store has gone
  EXPECT_THAT(sync->told, IsEmpty());
}

TEST_F(SqliteIntStoreSyncTest, ValuesHeldBackByAFullDiskAreCalledSavedOnlyOnceTheSyncKeepsThem) {
  FullDiskVfs disk;
  SqliteIntStore store(file("save.db"));
  store.setSync(sync);
  disk.setFull(true);
  store.setInt("coins", 2);
  EXPECT_THAT(sync->running, IsEmpty()) << "nothing was written";
  disk.setFull(false);
  store.flushSoon();
  ASSERT_THAT(sync->running, SizeIs(1));
  EXPECT_THAT(logged(LogLevel::Info, "held back"), IsEmpty()) << "not kept yet";
  sync->finish(true);
  EXPECT_THAT(logged(LogLevel::Info, "held back"),
              ElementsAre(HasSubstr("Saved the 1 value(s) that were held back")));
}

TEST_F(SqliteIntStoreSyncTest, AStoreThatSavesNothingTakesNoSync) {
  std::filesystem::create_directory(file("save.db"));  // a folder where the file should be
  SqliteIntStore store(file("save.db"));
  store.setSync(sync);
  store.setInt("coins", 1);
  EXPECT_EQ(store.syncedWrites(), nullptr);
  EXPECT_THAT(sync->running, IsEmpty());
}

}  // namespace
