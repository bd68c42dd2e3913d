// The checkpointer on its thread and in main-thread mode (the browser
// build's): both fold a long log into the file and start the log again;
// in main-thread mode nothing happens behind the main thread's back, and
// the checkpoint asked for runs at the start of the next frame, on the main
// thread.
#include "platform/storage/WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "StoreFileTest.h"
#include "platform/engine/MainThreadTasks.h"

namespace {

using Mode = engine::WalCheckpointer::Mode;
using Clock = std::chrono::steady_clock;

constexpr int kLogFrames = 8;

class WalCheckpointerTest : public StoreFileTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    path = file("save.db");
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    // The checkpointer's restart holds the log for a moment, as the store's
    // own writer allows for.
    sqlite3_busy_timeout(writer, 10000);
    Execute(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
        "CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    checkpointer = std::make_unique<engine::WalCheckpointer>(path, "", kLogFrames, GetParam());
    sqlite3_wal_hook(
        writer,
        [](void* self, sqlite3*, const char*, int frames) {
          static_cast<engine::WalCheckpointer*>(self)->committed(frames);
          return SQLITE_OK;
        },
        checkpointer.get());
  }
  void TearDown() override {
    checkpointer.reset();
    sqlite3_close(writer);
    StoreFileTest::TearDown();
  }
  void Execute(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // Gives the checkpointer its turn: a frame in main-thread mode. Its
  // thread runs whenever it likes, so there the test asks for one more
  // checkpoint after the writes and waits (bounded, for a hang only) for it.
  // The first checkpoint to end may be one the writes set off that began
  // before the last of them, so the test asks twice: the second one began
  // after every write.
  void LetItRun() {
    if (GetParam() == Mode::MainThread) {
      engine::MainThreadTasks::run();
      return;
    }
    for (int round = 0; round < 2; ++round) {
      const std::size_t before = checkpointer->completed();
      checkpointer->requestCheckpoint();
      const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
      while (checkpointer->completed() == before && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }
  // The rows of a copy of the file made without its log.
  std::string InTheFileAlone() {
    const std::filesystem::path copy = file("copy.db");
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    const auto rows = query(copy, "SELECT count(*) FROM t");
    return rows.empty() ? "" : rows.front();
  }

  std::filesystem::path path;
  sqlite3* writer = nullptr;
  std::unique_ptr<engine::WalCheckpointer> checkpointer;
};

TEST_P(WalCheckpointerTest, ALongLogIsFoldedIntoTheFileAndStartedAgain) {
  const bool mainThread = GetParam() == Mode::MainThread;
  for (int i = 0; i < 40; ++i) {
    Execute("INSERT INTO t (v) VALUES ('" + std::string(3000, 'x') + "')");
  }
  if (mainThread) {
    EXPECT_EQ(checkpointer->completed(), 0u) << "nothing runs before the frame";
  }
  LetItRun();
  EXPECT_GE(checkpointer->completed(), 1u);
  EXPECT_GE(checkpointer->restarted(), 1u);
  EXPECT_EQ(InTheFileAlone(), "40");
  if (mainThread) {
    EXPECT_EQ(checkpointer->completed(), 1u) << "one checkpoint for the commits before the frame";
    EXPECT_EQ(checkpointer->restarted(), 1u);
    engine::MainThreadTasks::run();
    EXPECT_EQ(checkpointer->completed(), 1u) << "not asked again, no checkpoint";
  }
}

TEST_P(WalCheckpointerTest, AShortLogWaitsUntilItIsAskedFor) {
  Execute("INSERT INTO t (v) VALUES ('short')");
  if (GetParam() == Mode::MainThread) {
    engine::MainThreadTasks::run();
    EXPECT_EQ(checkpointer->completed(), 0u) << "a short log is left alone";
    checkpointer->requestCheckpoint();
  }
  LetItRun();
  EXPECT_GE(checkpointer->completed(), 1u);
  EXPECT_EQ(InTheFileAlone(), "1");
}

INSTANTIATE_TEST_SUITE_P(Modes, WalCheckpointerTest,
                         ::testing::Values(Mode::Thread, Mode::MainThread), [](const auto& info) {
                           return info.param == Mode::Thread ? "OnItsThread" : "OnTheMainThread";
                         });

}  // namespace
