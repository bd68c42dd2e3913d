// Two game processes on one save file (two desktop clients, a client and a
// headless run): the first keeps it, the second reads it and writes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "StoreFileTest.h"
#include "platform/storage/SaveFileLock.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteIntStore;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Exit codes of the first process.
constexpr int kPlayed = 0;
constexpr int kNotDurable = 3;
constexpr int kNoPipe = 4;

bool readByte(int fd) {
  char byte = 0;
  ssize_t got;
  while ((got = ::read(fd, &byte, 1)) < 0 && errno == EINTR) {
  }
  return got == 1;
}

bool writeByte(int fd) {
  const char byte = 1;
  ssize_t wrote;
  while ((wrote = ::write(fd, &byte, 1)) < 0 && errno == EINTR) {
  }
  return wrote == 1;
}

// The first game process, a child: opens the save, earns three stars on
// Level1 and two on Level2, says so on `ready`, then waits for a byte on
// `go` to earn a star on Level3 and quit. Never returns and never touches
// gtest.
[[noreturn]] void playFirst(const fs::path& path, int ready, int go) {
  engine::Log::clearSinks();
  int code = kPlayed;
  {
    SqliteIntStore store(path);
    if (!store.isDurable()) _exit(kNotDurable);
    store.setInt("Level1", 3);
    store.setInt("Level2", 2);
    if (!writeByte(ready) || !readByte(go)) _exit(kNoPipe);
    store.setInt("Level3", 1);
    if (!store.isDurable() || store.unsavedCount() != 0) code = kNotDurable;
  }
  _exit(code);
}

class SqliteIntStoreProcessTest : public StoreFileTest {};

TEST_F(SqliteIntStoreProcessTest, ASecondProcessReadsTheSaveInUseAndNeverWritesIt) {
  const fs::path path = file("save.db");
  {
    SqliteIntStore earlier(path);  // an earlier session's progress
    earlier.setInt("Level1", 1);
  }
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0) << std::strerror(errno);
  ASSERT_EQ(::pipe(go), 0) << std::strerror(errno);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0) << std::strerror(errno);
  if (first == 0) {
    ::close(ready[0]);
    ::close(go[1]);
    playFirst(path, ready[1], go[0]);
  }
  ::close(ready[1]);
  ::close(go[0]);
  ASSERT_TRUE(readByte(ready[0])) << "the first process did not open the save";
  log().clear();

  {
    SqliteIntStore second(path);
    EXPECT_FALSE(second.isDurable());
    EXPECT_EQ(second.problem(),
              "it is in use by another game (process " + std::to_string(first) + ")");
    EXPECT_EQ(second.getInt("Level1"), 3);  // what the first process has saved so far
    EXPECT_EQ(second.getInt("Level2"), 2);
    EXPECT_THAT(log().messages(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr(path.string()), HasSubstr("in use by another game"),
                                  HasSubstr("its 2 saved value(s) are read"),
                                  HasSubstr("nothing is saved"))));
    // The second process plays on from memory.
    second.setInt("Level1", 1);
    second.setInt("Level2", 1);
    EXPECT_EQ(second.getInt("Level1"), 1);
  }
  EXPECT_THAT(query(path, "SELECT key || '=' || value FROM int_values ORDER BY key"),
              ElementsAre("Level1=3", "Level2=2"));

  // The first process goes on saving, and quits.
  ASSERT_TRUE(writeByte(go[1]));
  int status = 0;
  while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  ::close(go[1]);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), kPlayed);

  // Then the save is free again, with every star of the first process.
  log().clear();
  SqliteIntStore next(path);
  EXPECT_TRUE(next.isDurable());
  EXPECT_EQ(next.getInt("Level1"), 3);
  EXPECT_EQ(next.getInt("Level2"), 2);
  EXPECT_EQ(next.getInt("Level3"), 1);
  EXPECT_THAT(log().messages(), IsEmpty());
}

TEST_F(SqliteIntStoreProcessTest, TheStoresOfOneProcessShareTheLockAndTheLastRemovesItsFile) {
  const fs::path path = file("save.db");
  const fs::path lock = engine::SaveFileLock::lockFile(path);
  EXPECT_EQ(lock, file("save.db.lock"));
  {
    SqliteIntStore game(path);
    {
      SqliteIntStore sdk(path, "callerid_sdk");
      EXPECT_TRUE(game.isDurable());
      EXPECT_TRUE(sdk.isDurable());
    }
    EXPECT_TRUE(fs::exists(lock));  // the game's store still holds it
    game.setInt("coins", 1);
    EXPECT_EQ(game.unsavedCount(), 0u);
  }
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_THAT(log().messages(), IsEmpty());
}

}  // namespace
