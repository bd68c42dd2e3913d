// Names of enumeration values, read from the one table next to each
// enumeration.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/EnumNames.h"
#include "platform/engine/Log.h"

namespace {

// Values out of order and with a gap, as the game's own enumerations have.
enum class Fruit : std::int32_t { Apple = 0, Pear = 2, Plum = 1 };
inline constexpr engine::EnumNames<Fruit, 3> kFruitNames = {{
    {Fruit::Apple, "Apple"},
    {Fruit::Pear, "Pear"},
    {Fruit::Plum, "Plum"},
}};
constexpr const auto& NamesOf(Fruit) {
  return kFruitNames;
}

TEST(EnumNamesTest, EachValueAndItsNameConvertBothWays) {
  for (const engine::EnumName<Fruit>& entry : kFruitNames) {
    EXPECT_EQ(engine::nameOf(entry.value), entry.name);
    EXPECT_EQ(engine::valueNamed<Fruit>(entry.name), entry.value) << entry.name;
  }
  static_assert(engine::nameOf(Fruit::Pear) == "Pear", "usable at compile time");
}

TEST(EnumNamesTest, AValueOutsideTheTableHasNoNameAndANameMustMatchExactly) {
  EXPECT_EQ(engine::nameOf(static_cast<Fruit>(7)), "");
  EXPECT_EQ(engine::valueNamed<Fruit>("pear"), std::nullopt);
  EXPECT_EQ(engine::valueNamed<Fruit>(""), std::nullopt);
  EXPECT_EQ(engine::valueNamed<Fruit>("Plum "), std::nullopt);
}

TEST(EnumNamesTest, TheLogLevelsAreTheWordsOfLogFilesAndScripts) {
  EXPECT_EQ(engine::nameOf(engine::LogLevel::Info), "info");
  EXPECT_EQ(engine::nameOf(engine::LogLevel::Warning), "warning");
  EXPECT_EQ(engine::nameOf(engine::LogLevel::Error), "error");
}

}  // namespace
