// Stores with their own tables: the game's and the caller-ID SDK's values in
// one save file, each through its own connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "StoreFileTest.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteIntStore;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kSdkTable = "callerid_sdk";

std::vector<std::string> movedAside(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  return names;
}

using SqliteIntStoreTableTest = StoreFileTest;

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
  EXPECT_THAT(log().messages(), IsEmpty());
  EXPECT_THAT(movedAside(dir()), IsEmpty());
}

struct ExistingFile {
  std::string name;
  std::function<void(const fs::path& path)> make;  // empty: no file yet
  std::string table;                               // the store that opens it
  bool keepsFile;
};

void PrintTo(const ExistingFile& existing, std::ostream* out) {
  *out << existing.name;
}

class SqliteIntStoreSiblingFileTest : public StoreFileTest,
                                      public ::testing::WithParamInterface<ExistingFile> {};

TEST_P(SqliteIntStoreSiblingFileTest, ASoundFileWithASiblingTableIsOursAnythingElseIsMovedAside) {
  const fs::path path = file("save.db");
  if (GetParam().make) GetParam().make(path);
  log().clear();

  SqliteIntStore store(path, GetParam().table);
  EXPECT_TRUE(store.isDurable());
  store.setInt("opened", 1);
  if (GetParam().keepsFile) {
    EXPECT_THAT(log().messages(), IsEmpty());
    EXPECT_THAT(movedAside(dir()), IsEmpty());
  } else {
    EXPECT_THAT(log().messages(LogLevel::Error),
                ElementsAre(HasSubstr("no " + GetParam().table + " table, only: scores")));
    EXPECT_THAT(movedAside(dir()), SizeIs(1));
  }
}

void makeWith(const fs::path& path, const std::string& sql) {
  StoreFileTest::query(path, sql);
}

INSTANTIATE_TEST_SUITE_P(
    SaveFiles, SqliteIntStoreSiblingFileTest,
    ::testing::Values(
        ExistingFile{"GameStoreAfterTheSdkStoreOnAFreshFile",
                     [](const fs::path& path) {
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
                       makeWith(path,
                                "CREATE TABLE scores (name TEXT, points INTEGER);"
                                "CREATE TABLE other_store (key TEXT PRIMARY KEY, value INTEGER);");
                     },
                     kSdkTable, true},
        ExistingFile{"OnlyOtherShapedTablesForTheSdk",
                     [](const fs::path& path) {
                       makeWith(path, "CREATE TABLE scores (key TEXT, points INTEGER);");
                     },
                     kSdkTable, false},
        ExistingFile{"ATableWithTheRightColumnsButNoKey",
                     [](const fs::path& path) {
                       makeWith(path, "CREATE TABLE scores (key TEXT, value INTEGER);");
                     },
                     "int_values", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqliteIntStoreTableTest, TwoThreadsWritingTheirOwnStoresOnOneFileLoseNothing) {
  constexpr int kWrites = 60;
  const fs::path path = file("save.db");
  {
    SqliteIntStore game(path);
    SqliteIntStore sdk(path, kSdkTable);
    std::thread sdkThread([&] {
      for (int i = 0; i < kWrites; ++i) sdk.setInt("sdk" + std::to_string(i), i);
    });
    for (int i = 0; i < kWrites; ++i) game.setInt("game" + std::to_string(i), i);
    sdkThread.join();
  }
  EXPECT_THAT(log().messages(), IsEmpty());  // no write gave up on a busy file
  SqliteIntStore game(path);
  SqliteIntStore sdk(path, kSdkTable);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(game.getInt("game" + std::to_string(i), -1), i);
    EXPECT_EQ(sdk.getInt("sdk" + std::to_string(i), -1), i);
  }
}

TEST_F(SqliteIntStoreTableTest, ATableNameOutsideLowercaseLettersDigitsAndUnderscoresIsRefused) {
  for (const char* bad :
       {"", "Int_values", "1st", "save-data", "two words", "x; DROP TABLE int_values", "\"q\""}) {
    EXPECT_THROW(SqliteIntStore(file("bad.db"), bad), std::invalid_argument) << bad;
  }
  EXPECT_FALSE(fs::exists(file("bad.db")));
  for (const char* good : {"_", "a1", "callerid_sdk", "order"}) {
    SqliteIntStore store(file("good.db"), good);
    EXPECT_EQ(store.table(), good);
    EXPECT_TRUE(store.isDurable()) << good;
  }
}

}  // namespace
