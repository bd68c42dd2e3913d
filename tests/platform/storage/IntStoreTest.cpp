// Behaviour every integer store shares, run against each implementation.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "StoreFileTest.h"
#include "platform/storage/MemoryIntStore.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

using engine::IntStore;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Stands for one kind of store in the typed tests, which need only its static open(). The
// directory is ignored because nothing is written to disk.
struct InMemory {
  static std::unique_ptr<IntStore> open(const std::filesystem::path&) {
    return std::make_unique<engine::MemoryIntStore>();
  }
};

struct InSqliteFile {
  static std::unique_ptr<IntStore> open(const std::filesystem::path& dir) {
    return std::make_unique<engine::SqliteIntStore>(dir / "save.db");
  }
};

// Each test body is compiled once per kind and sees only the IntStore interface, so a new
// implementation is covered by adding a type with open() to StoreKinds.
template <typename Kind>
class IntStoreTest : public StoreFileTest {
 protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    // Runs after the base SetUp so that the directory is asked for only once the base fixture is
    // ready.
    store_ = Kind::open(dir());
  }
  void TearDown() override {
    // The store is closed before the log is examined, so errors logged while closing count too,
    // and before the base fixture is torn down.
    store_.reset();
    // Every case here uses sound files and healthy disks: nothing may go wrong.
    EXPECT_EQ(log().messages(engine::LogLevel::Error), std::vector<std::string>{});
    StoreFileTest::TearDown();
  }

  IntStore& store() { return *store_; }

 private:
  std::unique_ptr<IntStore> store_;
};

// Gives the suites readable names; googletest would otherwise number them 0 and 1.
class StoreKindNames {
 public:
  template <typename Kind>
  static std::string GetName(int) {
    // Any type but InMemory gets the SQLite name, so a third kind needs its own branch here.
    return std::is_same_v<Kind, InMemory> ? "MemoryIntStore" : "SqliteIntStore";
  }
};

using StoreKinds = ::testing::Types<InMemory, InSqliteFile>;
TYPED_TEST_SUITE(IntStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(IntStoreTest, AnAbsentKeyReadsAsTheFallbackAndIsNotPresent) {
  // The explicit `this->` is required: the base class depends on the template parameter, so a bare
  // store() would not be looked up in it.
  IntStore& store = this->store();
  EXPECT_EQ(store.getInt("coins"), 0);
  for (const std::int32_t fallback : {-7, 1, kMin, kMax}) {
    EXPECT_EQ(store.getInt("coins", fallback), fallback);
  }
  // Checked after five reads with different fallbacks, so it also shows that reading does not
  // create the key.
  EXPECT_FALSE(store.hasKey("coins"));
}

TYPED_TEST(IntStoreTest, AWriteIsVisibleToTheNextReadAndMakesTheKeyPresent) {
  IntStore& store = this->store();
  store.setInt("coins", 250);
  EXPECT_EQ(store.getInt("coins", -1), 250);
  EXPECT_TRUE(store.hasKey("coins"));
  EXPECT_FALSE(store.hasKey("gems"));
  EXPECT_EQ(store.getInt("gems", -1), -1);
}

TYPED_TEST(IntStoreTest, AValueEqualToTheFallbackStillMakesTheKeyPresent) {
  IntStore& store = this->store();
  // Zero is also what getInt returns by default for an absent key, so a store that treated it as
  // "nothing there" would fail here.
  store.setInt("level", 0);
  EXPECT_TRUE(store.hasKey("level"));
  EXPECT_EQ(store.getInt("level", 9), 0);
}

TYPED_TEST(IntStoreTest, AnOverwriteKeepsTheLastValue) {
  IntStore& store = this->store();
  for (const std::int32_t value : {3, -40, 0, 12}) store.setInt("ammo", value);
  EXPECT_EQ(store.getInt("ammo", -1), 12);
}

TYPED_TEST(IntStoreTest, KeysAreCaseSensitive) {
  IntStore& store = this->store();
  store.setInt("Coins", 1);
  store.setInt("coins", 2);
  store.setInt("COINS", 3);
  EXPECT_EQ(store.getInt("Coins"), 1);
  EXPECT_EQ(store.getInt("coins"), 2);
  EXPECT_EQ(store.getInt("COINS"), 3);
  // A fourth spelling that was not written, to catch a lookup that ignores case.
  EXPECT_FALSE(store.hasKey("cOINS"));
}

TYPED_TEST(IntStoreTest, AKeyIsOnlyTheCharactersItsViewCovers) {
  IntStore& store = this->store();
  const std::string buffer = "coins-and-more";
  // The view covers "coins" but the next byte in memory is "-", not a terminator. A store that
  // read on to the terminating null would save under "coins-and-more", which the last check rules
  // out.
  store.setInt(std::string_view(buffer).substr(0, 5), 77);
  EXPECT_EQ(store.getInt("coins", -1), 77);
  EXPECT_FALSE(store.hasKey(buffer));
}

TYPED_TEST(IntStoreTest, NegativeAndExtremeValuesAreStoredExactly) {
  IntStore& store = this->store();
  const std::vector<std::int32_t> values{kMin, kMin + 1, -123456789, -1, 1, kMax - 1, kMax};
  for (std::size_t i = 0; i < values.size(); ++i) {
    store.setInt("value" + std::to_string(i), values[i]);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The fallback 42 is not among the stored values, so a lost key cannot pass for a stored one.
    EXPECT_EQ(store.getInt("value" + std::to_string(i), 42), values[i]) << "value " << i;
  }
}

// Quotes, SQL fragments, wildcards, control characters and multi-byte text would break or merge if
// keys were pasted into a statement or matched as patterns.
TYPED_TEST(IntStoreTest, UnusualKeysAreStoredLiterallyAndApart) {
  const std::vector<std::string> keys{
      "",
      " ",
      "it's",
      "\"quoted\"",
      "'); DROP TABLE int_values; --",
      "' OR '1'='1",
      "key = excluded.value",
      "%_*?",
      "back\\slash",
      "tab\there",
      "line\nbreak",
      "очки",
      "最高得点",
      "🎯 bullseye",
  };
  IntStore& store = this->store();
  // Every key gets its own value, from -3 for the first to 127 for the fourteenth. All are written
  // before any is read, so two keys falling together would show as a wrong value.
  for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) * 10 - 3);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store.hasKey(keys[i])) << "key '" << keys[i] << "'";
    EXPECT_EQ(store.getInt(keys[i], kMin), static_cast<int>(i) * 10 - 3)
        << "key '" << keys[i] << "'";
  }
  // "%" would match if lookups used SQL patterns, and "it" would exist if "it's" had been cut at
  // its quote.
  EXPECT_FALSE(store.hasKey("%"));
  EXPECT_FALSE(store.hasKey("it"));
}

}  // namespace
