// The store's log is folded back into the file by the checkpointer's thread
// while the store stays open: the file alone (without its -wal log) then
// holds the values.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FullDiskVfs.h"
#include "StoreFileTest.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteIntStore;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

using SqliteIntStoreCheckpointTest = StoreFileTest;

// The first column of every row `sql` gives on a copy of the store's file
// made without its log: what a checkpoint has put into the file itself.
// Empty when the copy cannot answer (no table in it yet).
std::vector<std::string> inTheFileAlone(const fs::path& path, const fs::path& copy,
                                        const std::string& sql) {
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
  fs::remove(fs::path(copy.string() + "-wal"));
  fs::remove(fs::path(copy.string() + "-shm"));
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Waits, at most 20 s, until `done` says the checkpointer's thread has got
// that far.
void awaitTheCheckpointer(const std::function<bool()>& done) {
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
  while (!done() && Clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Waits until the store's checkpointer has folded its log into the file at
// least once.
void awaitACheckpoint(const SqliteIntStore& store) {
  awaitTheCheckpointer([&store] { return store.checkpointsDone() > 0; });
}

TEST_F(SqliteIntStoreCheckpointTest, AskedForACheckpointTheFileAloneHoldsEveryWrite) {
  const fs::path path = file("save.db");
  SqliteIntStore store(path);
  ASSERT_TRUE(store.isDurable());
  for (std::int32_t i = 0; i < 5; ++i) store.setInt(fmt::format("k{}", i), 10 + i);
  // Fewer writes than a checkpoint waits for: nothing has reached the file
  // itself yet, everything is in the log.
  EXPECT_EQ(store.checkpointsDone(), 0u);
  EXPECT_GT(fs::file_size(path.string() + "-wal"), 0u);

  store.checkpointSoon();
  awaitACheckpoint(store);
  ASSERT_GE(store.checkpointsDone(), 1u);
  EXPECT_THAT(inTheFileAlone(path, file("copy.db"),
                             "SELECT key || '=' || value FROM int_values ORDER BY key"),
              ElementsAre("k0=10", "k1=11", "k2=12", "k3=13", "k4=14"));
  EXPECT_THAT(log().messages(), IsEmpty());
}

TEST_F(SqliteIntStoreCheckpointTest, TheHostsFlushAsksForACheckpoint) {
  const fs::path path = file("save.db");
  SqliteIntStore store(path);
  ASSERT_TRUE(store.isDurable());
  store.setInt("k", 7);
  EXPECT_EQ(store.checkpointsDone(), 0u);

  engine::IntStore& asTheHostSeesIt = store;
  asTheHostSeesIt.flushSoon();
  awaitACheckpoint(store);
  ASSERT_GE(store.checkpointsDone(), 1u);
  EXPECT_THAT(inTheFileAlone(path, file("copy.db"),
                             "SELECT key || '=' || value FROM int_values ORDER BY key"),
              ElementsAre("k=7"));
}

TEST_F(SqliteIntStoreCheckpointTest, ALongLogIsFoldedIntoTheFileWithoutBeingAsked) {
  const fs::path path = file("save.db");
  constexpr std::int32_t kWrites = 1500;  // more pages of log than a checkpoint waits for
  {
    SqliteIntStore store(path);
    ASSERT_TRUE(store.isDurable());
    for (std::int32_t i = 0; i < kWrites; ++i) store.setInt(fmt::format("k{}", i % 40), i);
    // Past a thousand pages of log the checkpointer folds it into the file
    // by itself. How far it has got when this looks depends on the threads'
    // timing; that it did, and that the file alone holds what it folded,
    // does not.
    awaitACheckpoint(store);
    EXPECT_GE(store.checkpointsDone(), 1u);
    const std::vector<std::string> inFile =
        inTheFileAlone(path, file("copy.db"), "SELECT value FROM int_values WHERE key = 'k19'");
    ASSERT_EQ(inFile.size(), 1u);
    const int folded = std::stoi(inFile.front());
    EXPECT_EQ(folded % 40, 19) << "a value written under k19";
    EXPECT_LT(folded, kWrites);
    EXPECT_THAT(inTheFileAlone(path, file("copy.db"), "SELECT count(*) FROM int_values"),
                ElementsAre("40"));
  }
  // Closed, the store leaves the file complete and its log gone.
  EXPECT_FALSE(fs::exists(path.string() + "-wal"));
  SqliteIntStore reopened(path);
  EXPECT_EQ(reopened.getInt("k39", -1), kWrites - 21);
  EXPECT_EQ(reopened.getInt("k19", -1), kWrites - 1);
  EXPECT_THAT(log().messages(), IsEmpty());
}

// The log's restart, which syncs the new log's header, is the
// checkpointer's: once it has folded the log into the file and started the
// log again, the writing thread's commits only append, never sync.
TEST_F(SqliteIntStoreCheckpointTest, AfterACheckpointTheWritesAppendToARestartedLogWithoutSyncing) {
  const FullDiskVfs disk;  // notes which thread syncs the log
  const fs::path path = file("save.db");
  const std::thread::id writer = std::this_thread::get_id();
  {
    SqliteIntStore store(path);
    ASSERT_TRUE(store.isDurable());
    for (std::int32_t i = 0; i < 5; ++i) store.setInt(fmt::format("k{}", i), i);
    store.checkpointSoon();
    awaitTheCheckpointer([&store] { return store.logRestarts() > 0; });
    ASSERT_EQ(store.logRestarts(), 1u) << "nobody else writes, so the first restart succeeds";
    EXPECT_EQ(store.checkpointsDone(), 1u);

    const int writerSyncs = disk.logSyncsBy(writer);
    for (std::int32_t i = 0; i < 50; ++i) store.setInt(fmt::format("k{}", i % 5), 100 + i);
    EXPECT_EQ(disk.logSyncsBy(writer), writerSyncs)
        << "a write after the checkpoint synced the log on the writing thread";
    // What the checkpoint folded is in the file alone; the rest is in the
    // new log.
    EXPECT_THAT(inTheFileAlone(path, file("copy.db"),
                               "SELECT key || '=' || value FROM int_values ORDER BY key"),
                ElementsAre("k0=0", "k1=1", "k2=2", "k3=3", "k4=4"));
  }
  SqliteIntStore reopened(path);
  for (std::int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(reopened.getInt(fmt::format("k{}", i), -1), 145 + i);
  }
  EXPECT_THAT(log().messages(), IsEmpty());
}

}  // namespace
