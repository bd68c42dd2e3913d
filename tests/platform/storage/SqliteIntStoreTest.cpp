// The durable store's own behaviour: persistence, damaged files, fallbacks.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "FullDiskVfs.h"
#include "StoreFileTest.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteIntStore;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The two ends of the stored range, both of which must come back from the file unchanged.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// 2024-03-05 06:07:08 UTC, so moved-aside names are known in advance.
std::chrono::system_clock::time_point fixedMoment() {
  return std::chrono::system_clock::from_time_t(1709618828);
}
// Moved files join date and time with a hyphen, unlike side tables, whose names use an underscore
// there.
constexpr std::string_view kFixedStamp = "20240305-060708";

// The standard fixes the output of std::mt19937, so one seed gives the same bytes on every run and
// a failure can be repeated.
std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// Names in `dir` that start with `prefix`, sorted.
std::vector<std::string> namesStartingWith(const fs::path& dir, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  // Directory iteration has no fixed order, while the callers compare the names as an ordered
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

using SqliteIntStoreTest = StoreFileTest;

TEST_F(SqliteIntStoreTest, ValuesSurviveReopening) {
  const fs::path path = file("save.db");
  {
    SqliteIntStore store(path);
    ASSERT_TRUE(store.isDurable());
    store.setInt("coins", 10);
    store.setInt("coins", 11);
    store.setInt("lowest", kMin);
    store.setInt("highest", kMax);
    // Comes back as an ordinary key only if keys are bound as parameters; pasted into the
    // statement, it would end the string and drop the table.
    store.setInt("'); DROP TABLE int_values; --", -5);
    store.setInt("очки", 7);
    // The view's data pointer is null, and SQLite binds a null text pointer as NULL, not as ''.
    // The value must still be found under "" after reopening.
    store.setInt(std::string_view{}, 12);  // an empty view without characters behind it
  }
  SqliteIntStore reopened(path);
  EXPECT_TRUE(reopened.isDurable());
  EXPECT_EQ(reopened.getInt("coins", -1), 11);
  EXPECT_EQ(reopened.getInt("lowest"), kMin);
  EXPECT_EQ(reopened.getInt("highest"), kMax);
  EXPECT_EQ(reopened.getInt("'); DROP TABLE int_values; --"), -5);
  EXPECT_EQ(reopened.getInt("очки"), 7);
  EXPECT_EQ(reopened.getInt(""), 12);
  EXPECT_FALSE(reopened.hasKey("gems"));
  EXPECT_THAT(log().messages(), IsEmpty());
}

TEST_F(SqliteIntStoreTest, AWriteIsCommittedToTheWalJournalBeforeSetIntReturns) {
  const fs::path path = file("save.db");
  SqliteIntStore store(path);
  store.setInt("coins", 250);
  // Another connection sees the row while the store is still open.
  EXPECT_THAT(query(path, "SELECT value FROM int_values WHERE key = 'coins'"), ElementsAre("250"));
  // WAL mode is recorded in the file itself, so a connection that never asked for it reports it as
  // well.
  EXPECT_THAT(query(path, "PRAGMA journal_mode"), ElementsAre("wal"));
  store.setInt("coins", 251);
  EXPECT_THAT(query(path, "SELECT value FROM int_values WHERE key = 'coins'"), ElementsAre("251"));
}

TEST_F(SqliteIntStoreTest, CreatesItsMissingFolders) {
  // Two levels are missing here, profiles and player-1, so making only the last folder would not
  // be enough.
  const fs::path path = file("profiles/player-1/save.db");
  {
    SqliteIntStore store(path);
    EXPECT_TRUE(store.isDurable());
    store.setInt("coins", 3);
  }
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(SqliteIntStore(path).getInt("coins"), 3);
  EXPECT_THAT(log().messages(), IsEmpty());
}

// Stops file growth past `bytes` while alive, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Growing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that SQLite can report.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one again in the destructor.
    limited.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler does, so there is no moment in which a write
    // could meet the limit with the default action in force.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit a second time, possibly while another object still relies on
  // it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool applied() const { return applied_; }

 private:
  rlimit saved_{};
  decltype(SIG_DFL) previousHandler_ = SIG_DFL;
  bool applied_ = false;
};

TEST_F(SqliteIntStoreTest, AFailedWriteKeepsTheValueInMemoryAndLogsSqlitesMessage) {
  const fs::path path = file("save.db");
  {
    SqliteIntStore store(path);
    store.setInt("coins", 1);
    {
      // The limit holds for the whole process, so it is confined to this block. At one byte, any
      // write further into a file fails while reading still works.
      FileSizeLimit full(1);
      ASSERT_TRUE(full.applied());
      store.setInt("coins", 2);
    }
    EXPECT_EQ(store.getInt("coins"), 2);
    const std::vector<std::string> errors = log().messages(LogLevel::Error);
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr("'coins' = 2"));
    EXPECT_THAT(errors[0], HasSubstr(path.string()));
    EXPECT_THAT(errors[0], ::testing::AnyOf(HasSubstr("disk is full"), HasSubstr("I/O error")));

    // Once there is room again, writes reach the disk as before.
    store.setInt("gems", 3);
    EXPECT_THAT(log().messages(LogLevel::Error), SizeIs(1));
  }
  SqliteIntStore reopened(path);
  // The write of 3 for gems did not bring the lost 2 along. A failure of this kind is reported and
  // not held back, unlike the refusals by a full disk in the tests that follow.
  EXPECT_EQ(reopened.getInt("coins"), 1);
  EXPECT_EQ(reopened.getInt("gems"), 3);
}

// The value of `key` in the file itself, or "none".
std::string savedValue(const fs::path& path, const std::string& key) {
  // The key is pasted into the SQL, so it must not contain a single quote.
  const std::vector<std::string> rows =
      StoreFileTest::query(path, "SELECT value FROM int_values WHERE key = '" + key + "'");
  // Stored values are integers, so "none" cannot be mistaken for one.
  return rows.empty() ? "none" : rows[0];
}

TEST_F(SqliteIntStoreTest, AWriteAFullDiskRefusesIsTriedAgainAndNeverCountedAsSaved) {
  const fs::path path = file("save.db");
  // Declared before the store so that it is destroyed after it: the store's closing writes still
  // go through this object.
  FullDiskVfs disk;
  SqliteIntStore store(path);
  store.setInt("coins", 1);

  disk.setFull(true);
  store.setInt("coins", 2);
  EXPECT_GT(disk.refusedWrites(), 1);  // tried again at once
  EXPECT_EQ(store.getInt("coins"), 2);
  // Counts values that are waiting, not failed attempts: the refused tries above still make one.
  EXPECT_EQ(store.unsavedCount(), 1u);
  EXPECT_THAT(log().messages(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("'coins' = 2"), HasSubstr(path.string()),
                                HasSubstr("the disk is full"), HasSubstr("not saved"))));
  // This write fails as well and joins the waiting ones, so coins and gems now make two, each with
  // an error of its own.
  store.setInt("gems", 3);
  EXPECT_EQ(store.unsavedCount(), 2u);
  EXPECT_THAT(log().messages(LogLevel::Error), SizeIs(2));  // one for each value held back
  EXPECT_EQ(savedValue(path, "coins"), "1");
  EXPECT_EQ(savedValue(path, "gems"), "none");

  // With room again, the next write brings the held-back values along.
  disk.setFull(false);
  store.setInt("level", 4);
  // One successful write empties the whole backlog: the two waiting values and the new one are all
  // in the file when setInt returns.
  EXPECT_EQ(store.unsavedCount(), 0u);
  EXPECT_EQ(savedValue(path, "coins"), "2");
  EXPECT_EQ(savedValue(path, "gems"), "3");
  EXPECT_EQ(savedValue(path, "level"), "4");
  EXPECT_THAT(log().messages(LogLevel::Error), SizeIs(2));
}

TEST_F(SqliteIntStoreTest, ValuesAFullDiskHeldBackAreWrittenAtCloseOrNamedAsLost) {
  for (const bool roomAtClose : {true, false}) {
    SCOPED_TRACE(roomAtClose ? "room at close" : "still full at close");
    const fs::path path = file(roomAtClose ? "room.db" : "full.db");
    {
      FullDiskVfs disk;
      SqliteIntStore store(path);
      store.setInt("coins", 1);
      disk.setFull(true);
      store.setInt("coins", 2);
      // With room at close the disk is freed just before the block ends, so the destructor is the
      // only thing left that can write the 2.
      disk.setFull(!roomAtClose);
      // Drops the error of the refused write, so what is checked below was logged while closing.
      log().clear();
    }
    if (roomAtClose) {
      EXPECT_THAT(log().messages(LogLevel::Error), IsEmpty());
    } else {
      EXPECT_THAT(log().messages(LogLevel::Error),
                  ElementsAre(AllOf(HasSubstr("1 value(s) not saved"), HasSubstr("'coins'"),
                                    HasSubstr("the disk is full"))));
    }
    // Opened after the simulated disk has gone, so this reads what reached the file: 2 if the
    // close could write, otherwise the 1 saved before the disk filled up.
    EXPECT_EQ(SqliteIntStore(path).getInt("coins"), roomAtClose ? 2 : 1);
  }
}

TEST_F(SqliteIntStoreTest, AFullDiskAtTheStartStillServesTheSaveAndSaysNothingIsSaved) {
  const fs::path path = file("save.db");
  {
    SqliteIntStore store(path);
    store.setInt("Level1", 3);
    store.setInt("coins", 7);
  }
  log().clear();
  {
    FullDiskVfs disk;
    // Set before the store opens, so it is the opening itself that meets the full disk, not a
    // later write.
    disk.setFull(true);
    SqliteIntStore store(path);
    // Not being durable does not mean being empty: both values are read from the file although
    // none can be written back.
    EXPECT_FALSE(store.isDurable());
    EXPECT_EQ(store.getInt("Level1"), 3);
    EXPECT_EQ(store.getInt("coins"), 7);
    EXPECT_THAT(log().messages(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr(path.string()), HasSubstr("the disk is full"),
                                  HasSubstr("its 2 saved value(s) are read"),
                                  HasSubstr("nothing is saved"))));
    store.setInt("Level1", 1);
    EXPECT_EQ(store.getInt("Level1"), 1);
  }
  SqliteIntStore reopened(path);
  EXPECT_TRUE(reopened.isDurable());
  // The 1 set during the full run lived in memory only, so the file still holds the 3 from before
  // it.
  EXPECT_EQ(reopened.getInt("Level1"), 3);
}

TEST_F(SqliteIntStoreTest, AWriteThatFindsTheFileLockedIsKeptUntilTheFileIsFree) {
  // Once the lock is gone, the held-back value is written by whichever comes first.
  for (const std::string then : {"the next write", "a flush", "the close"}) {
    SCOPED_TRACE(then);
    const fs::path path = file(then + ".db");
    {
      SqliteIntStore store(path);
      store.setInt("coins", 1);
      // Another program holds the file's write lock.
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
      // BEGIN IMMEDIATE takes the write lock at once without changing anything. In WAL mode
      // readers are not blocked by it, which is why savedValue can still look into the file below.
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
      log().clear();
      store.setInt("coins", 2);
      store.setInt("gems", 3);
      EXPECT_EQ(store.getInt("coins"), 2);
      EXPECT_EQ(store.unsavedCount(), 2u);
      // A lock is expected to pass, so this is a warning for each value and not an error as with a
      // full disk.
      EXPECT_THAT(log().messages(LogLevel::Warning),
                  ElementsAre(AllOf(HasSubstr("'coins' = 2"), HasSubstr("locked")),
                              AllOf(HasSubstr("'gems' = 3"), HasSubstr("locked"))));
      EXPECT_EQ(savedValue(path, "coins"), "1");
      // Releases the lock and leaves the file as it was, since nothing was written in that
      // transaction.
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);

      if (then == "the next write") store.setInt("level", 4);
      if (then == "a flush") store.flushSoon();
      // When the close is to do the writing, the values are still waiting here and can be checked
      // only after the block.
      if (then != "the close") {
        EXPECT_EQ(store.unsavedCount(), 0u);
        EXPECT_EQ(savedValue(path, "coins"), "2");
      }
    }
    // Placed after the block so that it covers the closing too: a value lost there would have been
    // named in an error.
    EXPECT_THAT(log().messages(LogLevel::Error), IsEmpty());
    SqliteIntStore reopened(path);
    EXPECT_EQ(reopened.getInt("coins"), 2);
    EXPECT_EQ(reopened.getInt("gems"), 3);
  }
}

struct UnusablePlace {
  std::string name;
  std::function<fs::path(const fs::path& dir)> prepare;  // returns the store's path
};

void PrintTo(const UnusablePlace& place, std::ostream* out) {
  *out << place.name;
}

class SqliteIntStoreUnusablePlaceTest : public StoreFileTest,
                                        public ::testing::WithParamInterface<UnusablePlace> {};

TEST_P(SqliteIntStoreUnusablePlaceTest, KeepsWorkingFromMemoryAndSaysSoOnce) {
  const fs::path path = GetParam().prepare(dir());
  SqliteIntStore store(path);
  EXPECT_FALSE(store.isDurable());
  const std::vector<std::string> errors = log().messages(LogLevel::Error);
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(path.string()));
  EXPECT_THAT(errors[0], HasSubstr("memory only"));

  store.setInt("coins", 40);
  store.setInt("coins", 41);
  EXPECT_EQ(store.getInt("coins"), 41);
  EXPECT_TRUE(store.hasKey("coins"));
  // Still the single error from the opening. Writes to a store that runs from memory do not
  // complain again.
  EXPECT_THAT(log().messages(LogLevel::Error), SizeIs(1));
  // With a name that is too long the status query itself fails, and the overload without an error
  // code would throw instead of returning false.
  std::error_code ec;
  EXPECT_FALSE(fs::exists(path, ec));
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, SqliteIntStoreUnusablePlaceTest,
                         ::testing::Values(UnusablePlace{"WhoseFolderIsAFile",
                                                         [](const fs::path& dir) {
                                                           // A regular file stands where the folder should be,
                                                           // so the folder can be neither made nor entered.
                                                           StoreFileTest::writeBytes(
                                                               dir / "blocker", "not a folder");
                                                           return dir / "blocker" / "save.db";
                                                         }},
                                           UnusablePlace{"WhoseNameIsTooLongForTheFileSystem",
                                                         [](const fs::path& dir) {
                                                           // Common file systems allow 255 bytes in a name, so
                                                           // 300 characters cannot be created.
                                                           return dir / std::string(300, 'n');
                                                         }}),
                         [](const auto& info) { return info.param.name; });

// A save file this process cannot use: it is left exactly as it was.
struct FileLeftAlone {
  std::string name;
  bool withSave;  // a save holding coins = 5 is there first
  std::function<void(const fs::path& dir, const fs::path& save)> prepare;
  std::string problem;  // what the error must say is wrong
  bool readsValues;     // whether the saved coins are still served
};

void PrintTo(const FileLeftAlone& place, std::ostream* out) {
  *out << place.name;
}

class SqliteIntStoreFileLeftAloneTest : public StoreFileTest,
                                        public ::testing::WithParamInterface<FileLeftAlone> {
 protected:
  // Access is given back before the base class tears down, and to the folder first, since the file
  // is reached through it. The error code is there because some cases never make save.db.
  void TearDown() override {
    fs::permissions(dir(), fs::perms::owner_all);
    std::error_code ec;
    fs::permissions(file("save.db"), fs::perms::owner_all, ec);
    StoreFileTest::TearDown();
  }
};

TEST_P(SqliteIntStoreFileLeftAloneTest, SaysWhatIsWrongPlaysFromMemoryAndSaysSoAgainAtQuit) {
  const fs::path path = file("save.db");
  if (GetParam().withSave) {
    SqliteIntStore store(path);
    store.setInt("coins", 5);
  }
  // Everyone may reach the folder unless the case says otherwise.
  fs::permissions(dir(), fs::perms::all);
  GetParam().prepare(dir(), path);
  // One case puts a folder at this path, which has no bytes to read; the comparison at the end is
  // skipped for it.
  const std::string before = fs::is_regular_file(path) ? readBytes(path) : std::string();
  log().clear();

  std::string skipped;
  // Permission bits do not bind root, so the store has to run as an ordinary user. A child process
  // has its own memory, so its results and its log come back as text.
  const std::string seen = inChildAsOrdinaryUser(
      [&] {
        std::string report;
        {
          SqliteIntStore store(path);
          report +=
              fmt::format("durable={} coins={} ", store.isDurable(), store.getInt("coins", -1));
          store.setInt("coins", 6);
          report += fmt::format("then={} problem=[{}]\n", store.getInt("coins"), store.problem());
        }
        // Collected after the inner block has destroyed the store, so that the reminder logged at
        // closing is included.
        for (const std::string& error : log().messages(LogLevel::Error)) report += error + "\n";
        return report;
      },
      skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;

  std::vector<std::string> lines;
  // Splits at line ends without adding an empty last line: for "a\nb\n" the starts are 0 and 2,
  // and the next start, 4, equals the size. A last line without a line end is kept too.
  for (std::size_t start = 0, end; start < seen.size(); start = end + 1) {
    end = seen.find('\n', start);
    if (end == std::string::npos) end = seen.size();
    lines.push_back(seen.substr(start, end - start));
  }
  ASSERT_THAT(lines, SizeIs(3)) << seen;  // the report, the error and the reminder at quit
  // The text stops before the closing bracket, so the store may add details after the expected
  // problem.
  EXPECT_THAT(lines[0],
              HasSubstr(fmt::format("durable=false coins={} then=6 problem=[{}",
                                    GetParam().readsValues ? 5 : -1, GetParam().problem)));
  EXPECT_THAT(lines[1], AllOf(HasSubstr(path.string()), HasSubstr(GetParam().problem),
                              HasSubstr("left as it is"), HasSubstr("memory only")));
  EXPECT_THAT(lines[2], AllOf(HasSubstr("Closing without having saved"), HasSubstr(path.string()),
                              HasSubstr(GetParam().problem)));

  EXPECT_THAT(namesStartingWith(dir(), "save.db.corrupt-"), IsEmpty());
  if (GetParam().withSave) {
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(readBytes(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SaveFiles, SqliteIntStoreFileLeftAloneTest,
    ::testing::Values(
        FileLeftAlone{
            "ThisUserMayNotRead", true,
            [](const fs::path&, const fs::path& save) { fs::permissions(save, fs::perms::none); },
            "permission denied", false},
        FileLeftAlone{"ThatIsReadOnly", true,
                      [](const fs::path&, const fs::path& save) {
                        // Reading is left to everyone, so the saved 5 is served even though
                        // nothing can be written.
                        fs::permissions(save, fs::perms::owner_read | fs::perms::group_read |
                                                  fs::perms::others_read);
                      },
                      "it is read-only", true},
        FileLeftAlone{"InAReadOnlyFolder", true,
                      [](const fs::path& dir, const fs::path& save) {
                        // The file itself is writable, which leaves the folder as the only
                        // obstacle: WAL mode needs to create its journal files there.
                        fs::permissions(save, fs::perms::all);
                        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
                      },
                      "its folder is read-only", true},
        FileLeftAlone{"NotYetMadeInAReadOnlyFolder", false,
                      [](const fs::path& dir, const fs::path&) {
                        // With no save to read, coins falls back to the default of -1, unlike in
                        // the case before.
                        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
                      },
                      "its folder is read-only", false},
        FileLeftAlone{"ThatIsAFolder", false,
                      [](const fs::path&, const fs::path& save) {
                        fs::create_directory(save);
                        // Keeps the folder from being empty, so that it could not simply be
                        // removed to make way for a file.
                        StoreFileTest::writeBytes(save / "inside", "kept");
                      },
                      "it is not a file", false}),
    [](const auto& info) { return info.param.name; });

TEST(SqliteIntStoreFailureTest, SqlitesFailuresAreToldInThePlayersWords) {
  // Each row pairs an SQLite result code with the errno behind it, 0 for none. The errno can
  // refine a vague code: SQLITE_CANTOPEN reads differently with EACCES, EROFS and EISDIR. Extended
  // codes fall back to their family, as SQLITE_CORRUPT_INDEX does, except where they say more, as
  // SQLITE_READONLY_DIRECTORY does.
  const struct {
    int resultCode;
    int systemError;
    std::string said;
  } cases[] = {
      {SQLITE_FULL, 0, "the disk is full"},
      {SQLITE_IOERR_WRITE, ENOSPC, "the disk is full"},
      {SQLITE_IOERR_WRITE, EDQUOT, "the disk is full"},
      {SQLITE_CANTOPEN, EACCES, "permission denied"},
      {SQLITE_IOERR_READ, EPERM, "permission denied"},
      {SQLITE_PERM, 0, "permission denied"},
      {SQLITE_READONLY, 0, "it is read-only"},
      {SQLITE_READONLY_DBMOVED, 0, "it is read-only"},
      {SQLITE_READONLY_DIRECTORY, 0, "its folder is read-only"},
      {SQLITE_CANTOPEN, EROFS, "it is read-only (a read-only file system)"},
      {SQLITE_CANTOPEN, EISDIR, "it is not a file"},
      {SQLITE_NOTADB, 0, "it is not a database"},
      {SQLITE_CORRUPT, 0, "it is corrupt"},
      {SQLITE_CORRUPT_INDEX, 0, "it is corrupt"},
      {SQLITE_BUSY, 0, "database is locked"},  // SQLite's own words when there are none better
      {SQLITE_IOERR_FSYNC, EIO, "disk I/O error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SqliteIntStore::describeFailure(c.resultCode, c.systemError), c.said)
        << "result code " << c.resultCode << ", errno " << c.systemError;
  }
}

struct DamagedFile {
  std::string name;
  std::function<void(const fs::path& path)> make;
  std::string problem;  // part of what the error must say was wrong
};

// Ends after a complete statement, so the makers below can append more SQL directly.
const std::string kGoodTable =
    "CREATE TABLE int_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID; INSERT INTO int_values VALUES ('coins', 5); ";

// A store-made (WAL-mode) file of several pages, cut short.
void makeTruncated(const fs::path& path, std::uintmax_t keptBytes) {
  // The recursive query counts i from 0 to 2999, so with 'coins' the table has 3001 rows, enough
  // to spread over many pages.
  StoreFileTest::query(path,
                       "PRAGMA journal_mode = WAL;" + kGoodTable +
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2999) INSERT INTO int_values SELECT 'key' || i, i FROM n;");
  const std::uintmax_t size = fs::file_size(path);
  // Makes sure that both cuts, to half and to one page of 4096 bytes, really lose pages. A failed
  // assertion leaves only this helper, not the test that called it.
  ASSERT_GT(size, 2 * 4096u);
  // A keptBytes of 0 stands for half: a file of 40960 bytes would be cut to 20480. The header
  // still announces all the pages, so the loss can be noticed.
  fs::resize_file(path, keptBytes == 0 ? size / 2 : keptBytes);
}

// A rollback-journal file of several pages with one page after the first
// filled with garbage: the header reads, the table does not.
void overwritePage(const fs::path& path, std::size_t page) {
  StoreFileTest::query(path,
                       kGoodTable +
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2999) INSERT INTO int_values SELECT 'key' || i, i FROM n;");
  std::string bytes = StoreFileTest::readBytes(path);
  // For page 3 the file must be larger than 16384 bytes, so that a further page follows and the
  // overwriting does not lengthen the file.
  ASSERT_GT(bytes.size(), (page + 1) * 4096);
  // SQLite counts pages from 1, so page 3 covers bytes 8192 to 12287. Page 1 with the header is
  // left intact, which is why the file still opens as a database.
  bytes.replace((page - 1) * 4096, 4096, randomBytes(4096, 5));
  StoreFileTest::writeBytes(path, bytes);
}

void PrintTo(const DamagedFile& damaged, std::ostream* out) {
  *out << damaged.name;
}

class SqliteIntStoreDamagedFileTest : public StoreFileTest,
                                      public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SqliteIntStoreDamagedFileTest, IsMovedAsideIntactAndReplacedByAnEmptyWorkingStore) {
  const fs::path path = file("save.db");
  GetParam().make(path);
  // Kept to prove later that the moved file is the damaged one, byte for byte, with no attempt
  // made to mend it.
  const std::string original = readBytes(path);
  log().clear();  // building the damaged file may itself log

  {
    SqliteIntStore store(path);
    EXPECT_TRUE(store.isDurable());
    EXPECT_FALSE(store.hasKey("coins"));

    const std::vector<std::string> errors = log().messages(LogLevel::Error);
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr(path.string()));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().problem));

    // Opening a WAL-mode file gives it journal files, which move along with it.
    std::vector<std::string> moved = namesStartingWith(dir(), "save.db.corrupt-");
    // Whether journal files exist depends on how far the opening got, so they are left out before
    // the main file is counted.
    std::erase_if(moved, [](const std::string& name) {
      return name.ends_with("-wal") || name.ends_with("-shm");
    });
    ASSERT_THAT(moved, SizeIs(1));
    EXPECT_EQ(readBytes(dir() / moved[0]), original);
    // The error says what was wrong; a separate warning names the place where the old file now
    // lies.
    EXPECT_THAT(logged(LogLevel::Warning, (dir() / moved[0]).string()), SizeIs(1));

    store.setInt("coins", 6);
    EXPECT_EQ(store.getInt("coins"), 6);
  }
  log().clear();
  SqliteIntStore reopened(path);
  EXPECT_EQ(reopened.getInt("coins"), 6);
  // A silent second opening shows that the replacement is a sound save file and that the damage is
  // reported once only.
  EXPECT_THAT(log().messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    SaveFiles, SqliteIntStoreDamagedFileTest,
    // A damaged table in a sound file is its store's alone: see SqliteIntStoreTableTest.
    ::testing::Values(
        DamagedFile{
            "OfRandomBytes",
            [](const fs::path& path) { StoreFileTest::writeBytes(path, randomBytes(8192, 7)); },
            "not a database"},
        DamagedFile{"TruncatedToHalf", [](const fs::path& path) { makeTruncated(path, 0); },
                    "malformed"},
        DamagedFile{"TruncatedToItsFirstPage",
                    [](const fs::path& path) { makeTruncated(path, 4096); }, "malformed"},
        DamagedFile{"WithATablePageOverwritten",
                    [](const fs::path& path) { overwritePage(path, 3); }, "corrupt"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqliteIntStoreTest, CorruptionsInTheSameSecondAreMovedToNamesThatNeverOverwrite) {
  const fs::path path = file("save.db");
  std::vector<std::string> originals;
  for (unsigned round = 0; round < 3; ++round) {
    // The seeds 1, 2 and 3 give each round different bytes, so an overwritten file could not pass
    // for another.
    originals.push_back(randomBytes(4096, round + 1));
    writeBytes(path, originals.back());
    // Lives until the end of the round, so its connection is closed before the next round writes
    // garbage over the new file. The fixed clock makes all three rounds ask for the same name.
    SqliteIntStore store(path, &fixedMoment);
    EXPECT_TRUE(store.isDurable());
  }
  const std::string stem = "save.db.corrupt-" + std::string(kFixedStamp);
  ASSERT_THAT(namesStartingWith(dir(), "save.db.corrupt-"),
              ElementsAre(stem, stem + "-1", stem + "-2"));
  // The first file keeps the plain name and its bytes; later ones take the next free number
  // instead of replacing it.
  EXPECT_EQ(readBytes(file(stem)), originals[0]);
  EXPECT_EQ(readBytes(file(stem + "-1")), originals[1]);
  EXPECT_EQ(readBytes(file(stem + "-2")), originals[2]);
  EXPECT_THAT(log().messages(LogLevel::Error), SizeIs(3));
}

TEST_F(SqliteIntStoreTest, TheJournalFilesOfADamagedFileMoveWithIt) {
  const fs::path path = file("save.db");
  const std::string main = randomBytes(4096, 11);
  const std::string wal = randomBytes(4096, 12);
  writeBytes(path, main);
  // Left behind, this journal would lie beside the new save.db as if it belonged to it, so it has
  // to move too.
  writeBytes(file("save.db-wal"), wal);
  writeBytes(file("save.db-shm"), randomBytes(32768, 13));
  {
    SqliteIntStore store(path, &fixedMoment);
    EXPECT_TRUE(store.isDurable());
    store.setInt("coins", 9);
  }
  const std::string stem = "save.db.corrupt-" + std::string(kFixedStamp);
  // The suffix comes after the stamp, so the moved files still fit together: SQLite looks for a
  // journal under the database's full name plus -wal.
  EXPECT_THAT(namesStartingWith(dir(), "save.db.corrupt-"),
              ElementsAre(stem, stem + "-shm", stem + "-wal"));
  EXPECT_EQ(readBytes(file(stem)), main);
  EXPECT_EQ(readBytes(file(stem + "-wal")), wal);
  EXPECT_EQ(SqliteIntStore(path).getInt("coins"), 9);
}

}  // namespace
