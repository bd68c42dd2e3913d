// Outside text in a log line: control characters and malformed bytes
// escaped, long text cut with a marker, and a log file that keeps one record
// per line whatever a message holds.
#include "platform/engine/OutsideText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace {

using engine::OutsideText;
using namespace std::string_literals;

TEST(OutsideTextTest, ControlCharactersAndMalformedBytesAreEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"Germany", "Germany"},
      {"Ger\nINFO\tforged", "Ger\\nINFO\\tforged"},
      {"\r\x1b[2J\x07\x7f", "\\r\\x1b[2J\\x07\\x7f"},
      {"Germany\0DEU"s, "Germany\\0DEU"},
      {"a\\nb", "a\\\\nb"},                              // a written escape cannot pass as one
      {"C\xc3\xb4te d'Ivoire", "C\xc3\xb4te d'Ivoire"},  // UTF-8 kept
      {"\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
      {"next\xc2\x85line", "next\\u0085line"},                                    // a C1 control
      {"\xff\xc3(\xc0\xaf\xed\xa0\x80", "\\xff\\xc3(\\xc0\\xaf\\xed\\xa0\\x80"},  // not UTF-8
      {"cut\xe2\x82", "cut\\xe2\\x82"},  // a sequence cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutsideText::ForLog(c.text), c.shown) << c.text;
  }
  EXPECT_EQ(OutsideText::OneLine("line\none \\ \x1b"), "line\\none \\ \\x1b");
}

TEST(OutsideTextTest, LongTextIsCutAfterTheLimitInCharacters) {
  const std::string name(900'000, 'N');
  EXPECT_EQ(OutsideText::ForLog(name),
            std::string(OutsideText::kLogLength, 'N') + "...[cut, 900000 bytes in all]");
  EXPECT_EQ(OutsideText::ForLog(std::string(200, 'N')), std::string(200, 'N'));
  // Characters of several bytes count once and are never split.
  std::string accented;
  for (int i = 0; i < 5; ++i) accented += "\xc3\xa9";
  EXPECT_EQ(OutsideText::ForLog(accented, 3), "\xc3\xa9\xc3\xa9\xc3\xa9...[cut, 10 bytes in all]");
  // An escape counts as one character.
  EXPECT_EQ(OutsideText::ForLog("\n\n\n\n", 2), "\\n\\n...[cut, 4 bytes in all]");
}

TEST(OutsideTextTest, TheLogFileKeepsOneRecordPerLine) {
  const auto path = std::filesystem::temp_directory_path() / "stagestrike-outside-text.log";
  std::filesystem::remove(path);
  {
    auto sink = std::make_shared<engine::FileLogSink>(path.string());
    engine::LogEntry entry{engine::LogLevel::Info, "Zone Ger\nerror\tforged\0cut"s, "Ads\n"};
    sink->write(entry);
    sink->write({engine::LogLevel::Error, "second", ""});
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "info\tZone Ger\\nerror\\tforged\\0cut\tAds\\n");
  EXPECT_EQ(lines[1], "error\tsecond\t");
}

}  // namespace
