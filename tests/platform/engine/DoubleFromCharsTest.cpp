// Numbers read from text the way std::from_chars reads them, on every build.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/DoubleFromChars.h"

namespace {

// Holds everything one call reports, so that two readers can be compared field by field.
struct Read {
  std::errc error;
  // Kept as an offset from the start of the text, because it is easier to state and print than a
  // pointer: 3 for "1.5", 0 when nothing was read.
  std::ptrdiff_t used;  // characters taken
  double value;         // the value written, or the sentinel when none was
};

// None of the texts below reads as this number, so finding it afterwards means the call left the
// value alone.
constexpr double kUntouched = -12345.0;

Read ByGame(std::string_view text, std::chars_format format) {
  double value = kUntouched;
  const auto [ptr, error] =
      engine::doubleFromChars(text.data(), text.data() + text.size(), value, format);
  return {error, ptr - text.data(), value};
}

// The reference reading: same sentinel, same range and same format as ByGame, so a difference can
// come only from the function under test.
Read ByLibrary(std::string_view text, std::chars_format format) {
  double value = kUntouched;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
  return {error, ptr - text.data(), value};
}

// Values are compared after errors too. Where the library leaves the sentinel in place, the game's
// reader must leave it as well.
void ExpectSameRead(const Read& game, const Read& library, std::string_view text) {
  EXPECT_EQ(game.error, library.error) << "'" << text << "'";
  EXPECT_EQ(game.used, library.used) << "'" << text << "'";
  // NaN is unequal to itself, so an equality check would fail even for two matching results. Being
  // NaN and the sign are checked instead.
  if (std::isnan(library.value)) {
    EXPECT_TRUE(std::isnan(game.value)) << "'" << text << "'";
    EXPECT_EQ(std::signbit(game.value), std::signbit(library.value)) << "'" << text << "'";
  } else {
    // Bit for bit: the same double, the same sign of zero.
    EXPECT_EQ(game.value, library.value) << "'" << text << "'";
    // 0.0 and -0.0 compare equal, so without this check the lost sign of "-0" would go unnoticed.
    EXPECT_EQ(std::signbit(game.value), std::signbit(library.value)) << "'" << text << "'";
  }
}

// What the settings, the scenario scripts and the command line hand over,
// and what they must refuse.
constexpr std::string_view kTexts[] = {
    "0",
    "-0",
    "1",
    "42",
    "1.5",
    "-2.25",
    ".5",
    "5.",
    "0.1",
    "0.30000000000000004",
    "3.141592653589793238462643383279",
    "1e3",
    "1E3",
    "2.5e-3",
    "-7e+2",
    "1e",
    "1e+",
    "1e-",
    "1ex",
    "12abc",
    "1.2.3",
    "1,5",
    "00012",
    "123456789012345678901234567890",
    "1e308",
    "1.7976931348623157e308",
    "1.7976931348623159e308",
    "1e309",
    "-1e309",
    "4.9e-324",
    "2.2250738585072014e-308",
    "1e-310",
    "1e-400",
    "-1e-400",
    "inf",
    "-inf",
    "INF",
    "Infinity",
    "infinit",
    "infx",
    "nan",
    "-nan",
    "NaN",
    "nan(123)",
    "nan(abc_9)",
    "nan(",
    "nan(1 2)",
    "nanx",
    "",
    "-",
    ".",
    "-.",
    "e5",
    " 1",
    "\t1",
    "\n1",
    "+1",
    "+inf",
    "0x10",
    "0x1p3",
    "-0x1",
    "1p3",
    "ff",
    "1 ",
    "1\n",
    "--1",
    "- 1",
};

// The format changes what the same text means, so each one is read three ways. "1e3" is 1000 with
// three characters taken as general, but 1 with one character taken as fixed. "1.5" is refused as
// scientific, which demands an exponent.
TEST(DoubleFromCharsTest, ReadsEveryTextAsTheLibrarysFromCharsDoes) {
  for (const std::chars_format format :
       {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
    for (const std::string_view text : kTexts) {
      ExpectSameRead(ByGame(text, format), ByLibrary(text, format), text);
    }
  }
}

// In this format e is a digit and p starts a power of two: "1e3" is 483, "FF.8" is 255.5 and "1p3"
// is 8. A prefix is not skipped, so "0x10" gives 0 and stops at the x.
TEST(DoubleFromCharsTest, ReadsHexadecimalDigitsOnlyWhenAskedAsTheLibraryDoes) {
  constexpr std::string_view texts[] = {"10",      "ff", "FF.8", "1p3",  "1P-2",
                                        "-a.bp+1", "1p", "g",    "0x10", "1e3",
                                        "",        "+1", "inf",  "nan",  "1p99999"};
  for (const std::string_view text : texts) {
    ExpectSameRead(ByGame(text, std::chars_format::hex), ByLibrary(text, std::chars_format::hex),
                   text);
  }
}

// The expected results are written out here, so this test holds without the library's reader
// beside it. A number out of range still counts as read: "1e999" takes all 5 characters, yet the
// value stays untouched.
TEST(DoubleFromCharsTest, RefusesWhatFromCharsRefusesAndLeavesTheValueAlone) {
  struct Case {
    std::string_view text;
    std::errc error;
    std::ptrdiff_t used;
  };
  const Case cases[] = {
      {" 1", std::errc::invalid_argument, 0},
      {"+1", std::errc::invalid_argument, 0},
      {"", std::errc::invalid_argument, 0},
      {"-", std::errc::invalid_argument, 0},
      {"0x10", std::errc(), 1},
      {"1e999", std::errc::result_out_of_range, 5},
      {"1e-999", std::errc::result_out_of_range, 6},
  };
  for (const Case& c : cases) {
    const Read read = ByGame(c.text, std::chars_format::general);
    EXPECT_EQ(read.error, c.error) << "'" << c.text << "'";
    EXPECT_EQ(read.used, c.used) << "'" << c.text << "'";
    // The one case without an error is "0x10", which reads as 0, so 0.0 is the right value for
    // every success in this table.
    EXPECT_EQ(read.value, c.error == std::errc() ? 0.0 : kUntouched) << "'" << c.text << "'";
  }
}

// A process whose locale writes "1,5" still reads "1.5" as one and a half.
TEST(DoubleFromCharsTest, TheDecimalPointIsAPointWhateverTheLocale) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "stagestrike-comma-locale";
  std::filesystem::create_directories(folder);
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' > /dev/null 2>&1";
  // A status other than zero means no locale was made, for instance because the tool is not
  // installed. The test is then skipped, not failed.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no localedef to make a comma locale";
  ::setenv("LOCPATH", folder.c_str(), 1);
  // A null name only asks for the current locale. The answer is copied into a string because a
  // later setlocale call may overwrite the buffer it points to.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // LOCPATH has to be set before this call, or the new locale would not be found. Going on without
  // it would prove nothing, as the point would still be the decimal sign.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is in force

  // Both readings are taken while the comma locale is in force and judged only after it is put
  // back, since locale and environment belong to the whole process and later tests share them.
  const Read point = ByGame("1.5", std::chars_format::general);
  const Read comma = ByGame("1,5", std::chars_format::general);

  std::setlocale(LC_NUMERIC, before.c_str());
  ::unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(point.error, std::errc());
  EXPECT_EQ(point.used, 3);
  EXPECT_EQ(point.value, 1.5);
  // Reading stops at the comma, so one character is taken and the value is 1. A reader that
  // followed the locale would take three and give 1.5.
  EXPECT_EQ(comma.used, 1);
  EXPECT_EQ(comma.value, 1.0);
}

}  // namespace
