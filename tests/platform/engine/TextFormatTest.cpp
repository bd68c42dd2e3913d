// Text forms of values and placeholder filling.
#include <gtest/gtest.h>

#include "platform/engine/TextFormat.h"

namespace {

// Each expectation compares a whole string, so a stray zero or space fails it. The helpers build
// on each other: values become text first, placeholders then take those texts by index, and
// formatText does both in one call.
TEST(TextFormatTest, ValuesHaveTheHostsTextForms) {
  EXPECT_EQ(engine::toText(true), "True");
  EXPECT_EQ(engine::toText(false), "False");
  EXPECT_EQ(engine::toText(-42), "-42");
  EXPECT_EQ(engine::toText(1.5f), "1.5");
  EXPECT_EQ(engine::toText(60.0f), "60");
  EXPECT_EQ(engine::toText(0.1f), "0.1");
}

TEST(TextFormatTest, PlaceholdersAreFilledByIndexWithOptionalZeroPatterns) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
  };
  // A zero pattern sets the least number of digits: "3" under 00 gives "03", "75" under 0 stays
  // whole, "-7" under 000 gets its zeros after the sign, and "2.6" is rounded before padding. A
  // placeholder with no matching argument, a bad index, no closing brace or another pattern stays
  // as written.
  const Case cases[] = {
      {"saved {0} stars on level {1}", {"2", "Level4"}, "saved 2 stars on level Level4"},
      {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
      {"{0:0}:{1:00}", {"75", "3"}, "75:03"},
      {"{0:0}:{1:00}", {"0", "59"}, "0:59"},
      {"{0:000}", {"-7"}, "-007"},
      {"{0:00}", {"2.6"}, "03"},
      {"no {2} such {x} {0", {"a"}, "no {2} such {x} {0"},
      {"{0:0x}", {"5"}, "{0:0x}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::fillPlaceholders(c.pattern, c.args), c.expected) << c.pattern;
  }
  EXPECT_EQ(engine::formatText("turning on {0} stars, music {1}", 3, true),
            "turning on 3 stars, music True");
}

TEST(TextFormatTest, RichTextMarkupIsRemovedForTheConsoleOnly) {
  EXPECT_EQ(engine::stripRichText("<color=cyan>I.PrintAllServices()</color>\n"),
            "I.PrintAllServices()\n");
  // A "<" that opens no known tag is plain text and stays.
  EXPECT_EQ(engine::stripRichText("a < b and <b>bold</b>"), "a < b and bold");
  EXPECT_EQ(engine::stripRichText("<unknown>"), "<unknown>");
}

}  // namespace
