// Stores with their own tables: the game's and the caller-ID SDK's values in
// one save file, each through its own connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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

// Given as the second constructor argument. A store built without one uses int_values, so the two
// stores share a file but not a table.
constexpr const char* kSdkTable = "callerid_sdk";

// 2024-03-05 06:07:08 UTC, so side-table names are known in advance.
std::chrono::system_clock::time_point fixedMoment() {
  // Midnight UTC of that day is 1709596800; the remaining 22028 seconds are 6 h, 7 min and 8 s,
  // which shows up as 20240305_060708 in a side table's name.
  return std::chrono::system_clock::from_time_t(1709618828);
}

// The names come back in directory order, which is unspecified, so this suits checks for emptiness
// and not checks for order.
std::vector<std::string> movedAside(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The marker may stand anywhere in the name, so journal files that moved along with a database
    // would be listed too.
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  return names;
}

using SqliteIntStoreTableTest = StoreFileTest;

// Both stores write the key "shared" with different values, so a lookup that ignored the table
// would return the wrong one. The keys "coins" and "setup_done" show that neither store sees a key
// only the other has.
TEST_F(SqliteIntStoreTableTest, TwoStoresOnOneFileKeepTheirOwnKeysAndBothSurviveReopening) {
  const fs::path path = file("save.db");
  {
    SqliteIntStore game(path);
    SqliteIntStore sdk(path, kSdkTable);
    EXPECT_EQ(game.table(), "int_values");
    EXPECT_EQ(sdk.table(), kSdkTable);
    game.setInt("shared", 1);
    sdk.setInt("shared", 2);
    game.setInt("coins", 50);
    sdk.setInt("setup_done", 1);
    EXPECT_EQ(game.getInt("shared"), 1);
    EXPECT_EQ(sdk.getInt("shared"), 2);
    EXPECT_FALSE(sdk.hasKey("coins"));
    EXPECT_FALSE(game.hasKey("setup_done"));
  }
  // Read by plain SQL after both stores have closed, so the rows are known to be in this table of
  // the file and not just in a store's memory.
  EXPECT_THAT(query(path, "SELECT key || '=' || value FROM callerid_sdk ORDER BY key"),
              ElementsAre("setup_done=1", "shared=2"));

  SqliteIntStore sdk(path, kSdkTable);  // reopened in the other order
  SqliteIntStore game(path);
  EXPECT_TRUE(game.isDurable());
  EXPECT_TRUE(sdk.isDurable());
  EXPECT_EQ(game.getInt("shared"), 1);
  EXPECT_EQ(game.getInt("coins"), 50);
  EXPECT_EQ(sdk.getInt("shared"), 2);
  EXPECT_EQ(sdk.getInt("setup_done"), 1);
  EXPECT_FALSE(sdk.hasKey("coins"));
  // The log is not cleared in this test, so this also covers the first opening, when each store
  // had to make its own table.
  EXPECT_THAT(log().messages(), IsEmpty());
  EXPECT_THAT(movedAside(dir()), IsEmpty());
}

struct ExistingFile {
  std::string name;
  std::function<void(const fs::path& path)> make;  // empty: no file yet
  std::string table;                               // the store that opens it
  // Selects the expectations: a file taken as ours is used without a word, any other keeps its
  // bytes while the store works from memory.
  bool isSaveFile;                                 // false: another program's database, left alone
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of a dump of the struct's bytes.
void PrintTo(const ExistingFile& existing, std::ostream* out) {
  *out << existing.name;
}

class SqliteIntStoreSiblingFileTest : public StoreFileTest,
                                      public ::testing::WithParamInterface<ExistingFile> {};

TEST_P(SqliteIntStoreSiblingFileTest,
       ASoundFileWithASiblingTableIsOursAnyOtherDatabaseIsLeftAlone) {
  const fs::path path = file("save.db");
  // Calling an empty std::function throws std::bad_function_call, so a case without a maker has to
  // be skipped here.
  if (GetParam().make) GetParam().make(path);
  // Taken after the maker is done and before the tested store opens, so a later difference can
  // only come from that store.
  const std::string before = readBytes(path);
  log().clear();

  SqliteIntStore store(path, GetParam().table);
  store.setInt("opened", 1);
  // Holds in both kinds of case: a store that may not use the file still serves what was set
  // during this run.
  EXPECT_EQ(store.getInt("opened"), 1);
  EXPECT_THAT(movedAside(dir()), IsEmpty());
  if (GetParam().isSaveFile) {
    EXPECT_TRUE(store.isDurable());
    EXPECT_THAT(log().messages(), IsEmpty());
  } else {
    EXPECT_FALSE(store.isDurable());
    // The message lists the tables that were found, so a refused case has to create its table
    // under the name scores to match this text.
    EXPECT_THAT(log().messages(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr("not a save file"),
                                  HasSubstr("no " + GetParam().table + " table, only: scores"),
                                  HasSubstr("left as it is"))));
    // Equal bytes rule out more than a new table: even a switch to WAL mode would change the
    // file's header.
    EXPECT_EQ(readBytes(path), before);
  }
}

// Runs the SQL for its effect and drops the rows. The makers are plain lambdas outside the
// fixture, so they reach the static query by its qualified name.
void makeWith(const fs::path& path, const std::string& sql) {
  StoreFileTest::query(path, sql);
}

// Together the cases mark out what counts as a sibling: a table with a text primary key named key
// and an integer column named value. One such table is enough, whatever else is in the file.
INSTANTIATE_TEST_SUITE_P(
    SaveFiles, SqliteIntStoreSiblingFileTest,
    ::testing::Values(
        ExistingFile{"GameStoreAfterTheSdkStoreOnAFreshFile",
                     [](const fs::path& path) {
                       // This store is destroyed when the lambda returns, so its connection is
                       // closed before the test reads the bytes and opens the other store.
                       SqliteIntStore sdk(path, kSdkTable);
                       sdk.setInt("registered", 1);
                     },
                     "int_values", true},
        ExistingFile{"SdkStoreAfterTheGameStoreOnAFreshFile",
                     [](const fs::path& path) {
                       SqliteIntStore game(path);
                       game.setInt("coins", 5);
                     },
                     kSdkTable, true},
        ExistingFile{"ASiblingAmongOtherTables",
                     [](const fs::path& path) {
                       // The scores table alone would have the file refused; other_store, which
                       // has the right shape under a name neither store uses, makes it acceptable.
                       makeWith(path,
                                "CREATE TABLE scores (name TEXT, points INTEGER);"
                                "CREATE TABLE other_store (key TEXT PRIMARY KEY, value INTEGER);");
                     },
                     kSdkTable, true},
        ExistingFile{"OnlyOtherShapedTablesForTheSdk",
                     [](const fs::path& path) {
                       // The key column matches by name and type, but there is no value column, so
                       // this is another program's table.
                       makeWith(path, "CREATE TABLE scores (key TEXT, points INTEGER);");
                     },
                     kSdkTable, false},
        ExistingFile{"OnlyUnrelatedTablesForTheGame",
                     [](const fs::path& path) {
                       makeWith(path, "CREATE TABLE scores (name TEXT, points INTEGER);");
                     },
                     "int_values", false},
        ExistingFile{"ATableWithTheRightColumnsButNoKey",
                     [](const fs::path& path) {
                       // Names and types both match here. Only the missing PRIMARY KEY tells this
                       // table from a store's own.
                       makeWith(path, "CREATE TABLE scores (key TEXT, value INTEGER);");
                     },
                     "int_values", false}),
    [](const auto& info) { return info.param.name; });

// A store's own table spoilt in one way; `$T` stands for the table's name.
// A table of the wrong shape is set aside whole; otherwise only its damaged
// row goes, and the sound row 'old' = 5 stays.
struct DamagedTable {
  std::string name;
  std::string sql;      // makes the damaged table with its rows
  std::string problem;  // part of what the error must say was wrong
  // Also decides what 'old' reads as afterwards: the caller's default of -1 when the whole table
  // went, 5 when only the bad row did.
  bool wholeTable;
};

void PrintTo(const DamagedTable& damaged, std::ostream* out) {
  *out << damaged.name;
}

// Takes the SQL by value and edits that copy. With callerid_sdk, "wrong shape: $T(key" becomes
// "wrong shape: callerid_sdk(key".
std::string forTable(std::string sql, std::string_view table) {
  // Each round searches from the start again and replaces the two characters of the marker. It
  // ends only because a table name never contains "$T"; one that did would be expanded forever.
  for (std::size_t at; (at = sql.find("$T")) != std::string::npos;) sql.replace(at, 2, table);
  return sql;
}

// A std::string, so that the cases below can append to it with +. It must stay above
// kDamagedTables, because globals in one source file are initialised in the order they are
// defined.
const std::string kSoundRows =
    "CREATE TABLE $T (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
    "NULL) WITHOUT ROWID; INSERT INTO $T VALUES ('old', 5);";

// SQLite's column types are affinities, so an INTEGER column accepts all these rows: 4294967296
// fits its 64-bit integers, 'many' stays text because it cannot be converted, and a blob key stays
// a blob. The first entry is also used by index further down, where a case that sets the whole
// table aside is needed.
const DamagedTable kDamagedTables[] = {
    {"ValuesStoredAsText",
     "CREATE TABLE $T (key TEXT PRIMARY KEY, value TEXT); INSERT INTO $T VALUES ('old', '5');",
     "wrong shape: $T(key TEXT PRIMARY KEY, value TEXT)", true},
    {"AnExtraColumn",
     "CREATE TABLE $T (key TEXT PRIMARY KEY, value INTEGER, owner TEXT);"
     "INSERT INTO $T VALUES ('old', 5, 'x');",
     "wrong shape", true},
    {"AValueBeyondThirtyTwoBits", kSoundRows + "INSERT INTO $T VALUES ('big', 4294967296);",
     "'big' is outside the 32-bit range", false},
    {"AValueBelowThirtyTwoBits", kSoundRows + "INSERT INTO $T VALUES ('low', -2147483649);",
     "'low' is outside the 32-bit range", false},
    {"AValueThatIsNotANumber", kSoundRows + "INSERT INTO $T VALUES ('lots', 'many');",
     "'lots' is not an integer", false},
    {"AKeyThatIsNotText", kSoundRows + "INSERT INTO $T VALUES (x'00ff', 1);",
     "a key that is not text: x'00ff'", false},
};

// The store whose table is damaged and its sibling, which holds the file open.
struct TableOwners {
  std::string damaged;
  std::string sibling;
};

void PrintTo(const TableOwners& owners, std::ostream* out) {
  *out << owners.damaged << " beside " << owners.sibling;
}

class SqliteIntStoreDamagedTableTest
    : public StoreFileTest,
      public ::testing::WithParamInterface<std::tuple<TableOwners, DamagedTable>> {
 protected:
  // GetParam returns a reference to a parameter that outlives the test body, so handing out
  // references into it is valid.
  const TableOwners& owners() const { return std::get<0>(GetParam()); }
  const DamagedTable& damage() const { return std::get<1>(GetParam()); }
};

TEST_P(SqliteIntStoreDamagedTableTest, OnlyTheDamageIsSetAsideTheSoundValuesStayLive) {
  const fs::path path = file("save.db");
  {
    // Makes the file with a sound sibling table first. The other table does not exist yet, so the
    // damage SQL can create it from nothing.
    SqliteIntStore sibling(path, owners().sibling);
    sibling.setInt("coins", 50);
    sibling.setInt("level", 7);
  }
  query(path, forTable(damage().sql, owners().damaged));
  // A snapshot of the damaged table, compared later with the side table. quote() keeps types
  // apart: the text '5' gives old='5' while the integer gives old=5.
  std::vector<std::string> setAside = query(
      path, forTable("SELECT key || '=' || quote(value) FROM $T ORDER BY key", owners().damaged));
  // The sound row stays in the live table, so it must not be expected in the side table. When the
  // whole table goes, nothing is taken out of the snapshot.
  if (!damage().wholeTable) std::erase(setAside, "old=5");
  log().clear();

  // As in the game: the sibling is open (and writing) while the other opens.
  SqliteIntStore sibling(path, owners().sibling);
  SqliteIntStore damaged(path, owners().damaged, &fixedMoment);
  EXPECT_TRUE(damaged.isDurable());
  // The default of -1 tells a missing key from a stored one, since getInt reports no failure by
  // itself.
  EXPECT_EQ(damaged.getInt("old", -1), damage().wholeTable ? -1 : 5);
  // For example callerid_sdk_damaged_20240305_060708. The stamp is joined with underscores, so the
  // name can be used unquoted in the query below.
  const std::string side = owners().damaged + "_damaged_20240305_060708";
  EXPECT_THAT(log().messages(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr(path.string()),
                                HasSubstr(forTable(damage().problem, owners().damaged)),
                                HasSubstr("'" + side + "'"))));
  // Damage in one table must not move the file, because the sibling holds it open and would go on
  // writing to the moved copy.
  EXPECT_THAT(movedAside(dir()), IsEmpty());
  // What was set aside is kept as it was, beside the live table.
  EXPECT_THAT(query(path, "SELECT key || '=' || quote(value) FROM " + side + " ORDER BY key"),
              ::testing::ContainerEq(setAside));

  // Both stores write to the file that is in place.
  sibling.setInt("coins", 51);
  damaged.setInt("fresh", 1);
  EXPECT_THAT(query(path, "SELECT key || '=' || value FROM " + owners().sibling + " ORDER BY key"),
              ElementsAre("coins=51", "level=7"));
  // In key order, as the query returns them: 'fresh' sorts before 'old'.
  const std::vector<std::string> live = damage().wholeTable
                                            ? std::vector<std::string>{"fresh=1"}
                                            : std::vector<std::string>{"fresh=1", "old=5"};
  EXPECT_THAT(query(path, "SELECT key || '=' || value FROM " + owners().damaged + " ORDER BY key"),
              ::testing::ContainerEq(live));
  log().clear();
  // Opened while the first pair is still open. The empty log at the end shows that the damage was
  // dealt with once and is not found again.
  SqliteIntStore reopenedSibling(path, owners().sibling);
  SqliteIntStore reopened(path, owners().damaged);
  EXPECT_EQ(reopenedSibling.getInt("coins"), 51);
  EXPECT_EQ(reopenedSibling.getInt("level"), 7);
  EXPECT_EQ(reopened.getInt("fresh"), 1);
  EXPECT_EQ(reopened.getInt("old", -1), damage().wholeTable ? -1 : 5);
  EXPECT_THAT(log().messages(), IsEmpty());
}

// Two owners times six kinds of damage give twelve tests, so each kind is tried on both tables.
INSTANTIATE_TEST_SUITE_P(SaveFiles, SqliteIntStoreDamagedTableTest,
                         ::testing::Combine(::testing::Values(TableOwners{kSdkTable, "int_values"},
                                                              TableOwners{"int_values", kSdkTable}),
                                            ::testing::ValuesIn(kDamagedTables)),
                         [](const auto& info) {
                           // Gives names such as SdkAnExtraColumn. The prefix is needed because
                           // each kind of damage occurs twice and GoogleTest requires unique
                           // names.
                           return (std::get<0>(info.param).damaged == kSdkTable ? "Sdk" : "Game") +
                                  std::get<1>(info.param).name;
                         });

TEST_F(SqliteIntStoreTableTest, ASaveWithProgressKeepsEverySoundRowBesideSeveralBadOnes) {
  const fs::path path = file("save.db");
  {
    SqliteIntStore game(path);
    game.setInt("Level1", 3);
    game.setInt("Level2", 2);
    game.setInt("firsTimePlaying", 1);
    game.setInt("BgMusicKey", 0);
  }
  // Four bad rows go in beside four sound ones: two integers outside 32 bits, a blob key, and 2.5,
  // which stays a real number because an INTEGER column converts only what loses nothing.
  query(path,
        "INSERT INTO int_values VALUES ('AVWTotal', 4294967296), ('DVWTotal', -2147483649), "
        "(x'4c6576656c33', 3), ('Level4', 2.5)");
  log().clear();

  SqliteIntStore game(path, &fixedMoment);
  EXPECT_TRUE(game.isDurable());
  EXPECT_EQ(game.getInt("Level1"), 3);
  EXPECT_EQ(game.getInt("Level2"), 2);
  EXPECT_EQ(game.getInt("firsTimePlaying"), 1);
  // The default differs from the stored 0, so a lost row would read as 1 and fail here.
  EXPECT_EQ(game.getInt("BgMusicKey", 1), 0);
  for (const char* bad : {"AVWTotal", "DVWTotal", "Level3", "Level4"})
    EXPECT_FALSE(game.hasKey(bad));
  // One line names what was set aside and where.
  EXPECT_THAT(log().messages(), ElementsAre(AllOf(HasSubstr("4 damaged row(s)"),
                                                  HasSubstr("'AVWTotal'"), HasSubstr("and 1 more"),
                                                  HasSubstr("'int_values_damaged_20240305_060708'"),
                                                  HasSubstr("its 4 sound value(s) are read"))));
  // Quoting the key shows the blob as X'...' apart from the text keys and puts it last, as the
  // quote character sorts before X.
  EXPECT_THAT(query(path,
                    "SELECT quote(key) || '=' || quote(value) FROM "
                    "int_values_damaged_20240305_060708 ORDER BY quote(key)"),
              ElementsAre("'AVWTotal'=4294967296", "'DVWTotal'=-2147483649", "'Level4'=2.5",
                          "X'4C6576656C33'=3"));
  // SQLite compares text by bytes by default, so capitals come first and firsTimePlaying comes
  // last.
  EXPECT_THAT(query(path, "SELECT key || '=' || value FROM int_values ORDER BY key"),
              ElementsAre("BgMusicKey=0", "Level1=3", "Level2=2", "firsTimePlaying=1"));
}

TEST_F(SqliteIntStoreTableTest, ASecondDamagedTableInTheSameSecondGetsItsOwnSideName) {
  const fs::path path = file("save.db");
  for (int round = 0; round < 2; ++round) {
    // IF EXISTS serves the first round, when there is no table yet. In the second round the drop
    // removes the working table that the first round's store left in place.
    query(path, forTable("DROP TABLE IF EXISTS $T;", kSdkTable) +
                    forTable(kDamagedTables[0].sql, kSdkTable));
    SqliteIntStore sdk(path, kSdkTable, &fixedMoment);
    EXPECT_TRUE(sdk.isDurable());
  }
  // The pattern needs at least one character after callerid_sdk, so the live table is not listed.
  // The second round found its name taken and got _1.
  EXPECT_THAT(query(path,
                    "SELECT name FROM sqlite_master WHERE name LIKE 'callerid_sdk_%' "
                    "ORDER BY name"),
              ElementsAre("callerid_sdk_damaged_20240305_060708",
                          "callerid_sdk_damaged_20240305_060708_1"));
}

TEST_F(SqliteIntStoreTableTest, AFileAnotherStoreHoldsOpenIsNeverMovedAside) {
  const fs::path path = file("save.db");
  SqliteIntStore game(path);
  game.setInt("coins", 50);
  query(path, "PRAGMA wal_checkpoint(TRUNCATE)");  // every page in the file itself
  // The file is spoilt under the open store: its header no longer reads.
  std::string bytes = readBytes(path);
  // A SQLite file starts with a 100-byte header, so a shorter file would mean the checkpoint had
  // not put the pages there.
  ASSERT_GE(bytes.size(), 100u);
  // Overwrites the 16 bytes by which SQLite recognises its files. The replacement is 16 characters
  // long too, so the size and all later offsets stay the same.
  bytes.replace(0, 16, "not a database!!");
  writeBytes(path, bytes);
  log().clear();

  SqliteIntStore sdk(path, kSdkTable);
  // A damaged file would otherwise be moved aside and replaced. With another store on it, the
  // newcomer has to give up saving instead.
  EXPECT_FALSE(sdk.isDurable());
  EXPECT_THAT(log().messages(LogLevel::Error),
              ElementsAre(AllOf(HasSubstr("damaged"), HasSubstr("another store"),
                                HasSubstr("left where it is"))));
  EXPECT_THAT(movedAside(dir()), IsEmpty());
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(SqliteIntStoreTableTest, TwoThreadsWritingTheirOwnStoresOnOneFileLoseNothing) {
  constexpr int kWrites = 60;
  const fs::path path = file("save.db");
  {
    SqliteIntStore game(path);
    SqliteIntStore sdk(path, kSdkTable);
    // Each store is used by one thread only; what the threads contend for is the file's single
    // write lock. The lambda holds references to locals, so the join must come before the block
    // ends.
    std::thread sdkThread([&] {
      for (int i = 0; i < kWrites; ++i) sdk.setInt("sdk" + std::to_string(i), i);
    });
    for (int i = 0; i < kWrites; ++i) game.setInt("game" + std::to_string(i), i);
    sdkThread.join();
  }
  EXPECT_THAT(log().messages(), IsEmpty());  // no write gave up on a busy file
  SqliteIntStore game(path);
  SqliteIntStore sdk(path, kSdkTable);
  // The default of -1 keeps a lost write apart from the stored 0 of the first round.
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(game.getInt("game" + std::to_string(i), -1), i);
    EXPECT_EQ(sdk.getInt("sdk" + std::to_string(i), -1), i);
  }
}

TEST_F(SqliteIntStoreTableTest, ATableNameOutsideLowercaseLettersDigitsAndUnderscoresIsRefused) {
  for (const char* bad :
       {"", "Int_values", "1st", "save-data", "two words", "x; DROP TABLE int_values", "\"q\""}) {
    // The name is refused before anything touches the disk, which the check after the loop
    // confirms by finding no file.
    EXPECT_THROW(SqliteIntStore(file("bad.db"), bad), std::invalid_argument) << bad;
  }
  EXPECT_FALSE(fs::exists(file("bad.db")));
  // "order" is an SQL keyword, so it works only if the store quotes the name in its statements.
  // All four tables go into one file, each store finding those of the earlier ones.
  for (const char* good : {"_", "a1", "callerid_sdk", "order"}) {
    SqliteIntStore store(file("good.db"), good);
    EXPECT_EQ(store.table(), good);
    EXPECT_TRUE(store.isDurable()) << good;
  }
}

}  // namespace
