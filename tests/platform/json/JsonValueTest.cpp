// The JSON reader: typed members with defaults, and errors that name the
// source and the member's path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/json/JsonValue.h"

namespace {

using engine::JsonError;
using engine::JsonValue;

// Shared by the first two tests. It holds one member of each kind they read, a null, and an object
// whose names are not in alphabetical order.
constexpr std::string_view kDocument = R"({
  "name": "Stage Strike",
  "none": null,
  "lives": 3,
  "speed": 1.5,
  "muted": false,
  "colors": {"main": "#FF000000", "depth": 2}
})";

TEST(JsonValueTest, ReadsTypedMembersAndDefaultsForAbsentOnes) {
  const JsonValue root = JsonValue::Parse(kDocument, "game.json");
  EXPECT_EQ(root.string("name", ""), "Stage Strike");
  // A null member reads like an absent one: both give no value, not an error.
  EXPECT_EQ(root.optionalString("none"), std::nullopt);
  EXPECT_EQ(root.optionalString("absent"), std::nullopt);
  EXPECT_EQ(root.integer("lives", 0), 3);
  EXPECT_DOUBLE_EQ(root.number("speed", 0), 1.5);
  // A whole number can be read as a double. The reverse is refused: the next test reads speed,
  // 1.5, as an integer and gets an error.
  EXPECT_DOUBLE_EQ(root.number("lives", 0), 3.0);
  // The default is the opposite of the stored value, so a reader that ignored the member would be
  // caught.
  EXPECT_FALSE(root.boolean("muted", true));
  EXPECT_TRUE(root.boolean("absent", true));
  EXPECT_EQ(root.string("absent", "kept"), "kept");
  const JsonValue colors = root.member("colors");
  EXPECT_EQ(colors.path(), "colors");
  EXPECT_EQ(colors.string("main", ""), "#FF000000");
  // Names come back sorted, not in the order written: the document has main before depth.
  EXPECT_EQ(colors.keys(), (std::vector<std::string>{"depth", "main"}));
}

TEST(JsonValueTest, WrongTypesAndBadTextNameTheSourceAndPath) {
  const JsonValue root = JsonValue::Parse(kDocument, "game.json");
  struct Case {
    const char* what;
    std::function<void()> read;
    // Only a part of the error's text; the parse error, for one, goes on with the library's own
    // words.
    const char* message;
  };
  // Each message has the source, the path and the complaint. The root has no path and is called
  // "the document". A member of the wrong type raises an error even though a default was passed,
  // and member() takes no default, so an absent name is an error there.
  const std::vector<Case> cases{
      {"number as text", [&] { root.string("lives", ""); },
       "game.json: lives: expected a string, got a number 3"},
      {"nested path", [&] { root.member("colors").boolean("depth", false); },
       "game.json: colors.depth: expected true or false, got a number 2"},
      {"fraction as whole number", [&] { root.integer("speed", 0); },
       "game.json: speed: expected a whole number, got a number 1.5"},
      {"member of a non-object", [&] { root.member("name").has("x"); },
       "game.json: name: expected an object, got a string"},
      {"absent required member", [&] { root.member("rules"); },
       "game.json: the document: has no member \"rules\""},
      {"not JSON", [] { JsonValue::Parse("{\"a\": 1,", "broken.json"); },
       "broken.json: not valid JSON: parse error at line 1"},
      {"missing file", [] { JsonValue::ParseFile("/nonexistent/stagestrike.json"); },
       "/nonexistent/stagestrike.json: cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.read();
      ADD_FAILURE() << "no error raised";
    } catch (const JsonError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(JsonValueTest, ArrayElementsCarryTheirIndexInThePath) {
  const JsonValue root = JsonValue::Parse(
      R"({"enemies": [{"health": 60}, {"health": "lots"}], "start": [1, 2.5, 3]})", "level.json");
  // Each element is a value of its own that knows its place, which is how the error below can name
  // enemies[1].health.
  const std::vector<JsonValue> enemies = root.member("enemies").elements();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0].integer("health", 0), 60);
  EXPECT_EQ(enemies[1].path(), "enemies[1]");
  try {
    // The default 0 stands in only for an absent member; the text "lots" is present and so is
    // refused.
    enemies[1].integer("health", 0);
    ADD_FAILURE() << "a text was read as a number";
  } catch (const JsonError& error) {
    EXPECT_NE(
        std::string(error.what()).find("level.json: enemies[1].health: expected a whole number"),
        std::string::npos)
        << error.what();
  }
  const JsonValue start = root.member("start");
  EXPECT_EQ(start.size(), 3u);
  EXPECT_DOUBLE_EQ(start.at(1).asNumber(), 2.5);
  // Indexes count from 0, so with three elements 3 is the first one out of range.
  EXPECT_THROW(start.at(3), JsonError);
  EXPECT_THROW(root.member("enemies").at(0).size(), JsonError);  // an object, not an array
}

// Runs the read and returns the error's text, or a fixed sentence when nothing was thrown, so a
// test can compare accepted and refused input in the same way. Other exceptions pass through and
// fail the test.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const JsonError& error) {
    return error.what();
  }
  return "no error raised";
}

// Writes all the openings and then all the closings: Nested(2) is "[[]]". With the object opening
// the innermost member gets no value, so that text is not valid JSON and suits only tests where
// the depth is refused first.
std::string Nested(std::size_t depth, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JsonValueTest, NestingIsRefusedPastItsLimitBeforeAnythingIsBuilt) {
  // Far past the limit and broken at its centre: the error has to be about depth, which shows that
  // the check comes before the parser gets there.
  const std::string deepObject = Nested(100'000, "{\"a\":", "}");
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // empty when the text is accepted
  };
  const std::vector<Case> cases{
      {"at the limit", Nested(JsonValue::kMaxDepth), ""},
      {"inside a member at the limit", "{\"a\": " + Nested(JsonValue::kMaxDepth - 1) + "}", ""},
      {"one past the limit", Nested(JsonValue::kMaxDepth + 1),
       "reply.json: nested deeper than 64 levels at line 1, column 65"},
      {"a deep member of another type", "{\"country_name\":\n " + Nested(100'000) + "}",
       "reply.json: nested deeper than 64 levels at line 2, column 65"},
      {"deep objects", deepObject,
       "reply.json: nested deeper than 64 levels at line 1, column 321"},
      {"brackets inside text do not count", "{\"a\": \"" + std::string(1000, '[') + "\"}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = ErrorOf([&] { JsonValue::Parse(c.text, "reply.json"); });
    if (*c.message == '\0') {
      EXPECT_EQ(error, "no error raised");
    } else {
      // The whole message is compared, so the library can have added nothing to it.
      EXPECT_EQ(error, c.message);
    }
  }
}

TEST(JsonValueTest, AMessageShowsOnlyAShortExcerptOfTheValue) {
  const std::string longText(100'000, 'x');
  // The list is one level short of the limit because the enclosing object takes a level itself;
  // the document is still accepted.
  const JsonValue root = JsonValue::Parse("{\"long\": \"" + longText +
                                              "\", \"list\": " + Nested(JsonValue::kMaxDepth - 1) +
                                              ", \"map\": {\"a\": 1, \"b\": 2}}",
                                          "game.json");
  // The first 40 characters of the 100,000 are shown, and the dots after the closing quote mark
  // the cut.
  EXPECT_EQ(ErrorOf([&] { root.number("long", 0); }),
            "game.json: long: expected a number, got a string \"" + std::string(40, 'x') + "\"...");
  // Arrays and objects are described by their size alone, so the 62 levels inside this one do not
  // reach the message.
  EXPECT_EQ(ErrorOf([&] { root.string("list", ""); }),
            "game.json: list: expected a string, got an array of 1 element(s)");
  EXPECT_EQ(ErrorOf([&] { root.boolean("map", false); }),
            "game.json: map: expected true or false, got an object of 2 member(s)");
  // A cut never splits a character written in several bytes.
  const JsonValue accented =
      JsonValue::Parse("{\"name\": \"" + std::string(39, 'a') + "\u00e9\u00e9\"}", "game.json");
  // The text is 39 letters and then characters of two bytes. A cut at 40 bytes would fall inside
  // the first of them, so the excerpt ends at 39.
  EXPECT_EQ(
      ErrorOf([&] { accented.integer("name", 0); }),
      "game.json: name: expected a whole number, got a string \"" + std::string(39, 'a') + "\"...");
  // Not JSON: the library's description of a long token is cut too.
  const std::string broken =
      ErrorOf([&] { JsonValue::Parse("[\"" + longText + "\\q\"]", "game.json"); });
  EXPECT_TRUE(broken.starts_with("game.json: not valid JSON: parse error at line 1")) << broken;
  // A loose bound, since the library's wording is not ours; a message quoting the whole token
  // would be over 100,000 long.
  EXPECT_LT(broken.size(), 400u);
}

TEST(JsonValueTest, ANumberBeyondADoubleFailsOnlyWhenRead) {
  // The largest double is about 1.8e308, so 1e400 and -2.5E+999 do not fit. The document is
  // accepted all the same, and its other members stay readable.
  const JsonValue root = JsonValue::Parse(
      R"({"lat": 1e400, "name": "Norway", "far": [1, -2.5E+999, 3], "big": 18446744073709551615,)"
      R"( "tiny": 1e-400, "long": 123456789012345678901234567890})",
      "reply.json");
  EXPECT_EQ(root.string("name", ""), "Norway");
  EXPECT_TRUE(root.member("lat").isNumber());
  // Too small is not an error: the value rounds to 0. The default is 1, so the result cannot have
  // come from there.
  EXPECT_DOUBLE_EQ(root.number("tiny", 1), 0.0);
  // Too long for a 64-bit integer but well inside the range of a double, so it reads as the
  // nearest one.
  EXPECT_DOUBLE_EQ(root.number("long", 0), 123456789012345678901234567890.0);
  EXPECT_DOUBLE_EQ(root.member("far").at(2).asNumber(), 3.0);
  struct Case {
    const char* what;
    std::function<void()> read;
    const char* message;
  };
  // The messages repeat the number as the document spells it, capital E and plus sign included.
  // The value of big is 2^64 - 1, while a signed 64-bit integer ends at 2^63 - 1.
  const std::vector<Case> cases{
      {"as a number", [&] { root.number("lat", 0); },
       "reply.json: lat: the number 1e400 is beyond the range of a double"},
      {"inside an array", [&] { root.member("far").at(1).asNumber(); },
       "reply.json: far[1]: the number -2.5E+999 is beyond the range of a double"},
      {"as a whole number", [&] { root.integer("lat", 0); },
       "reply.json: lat: expected a whole number, got a number beyond the range of a double 1e400"},
      {"as text", [&] { root.string("lat", ""); },
       "reply.json: lat: expected a string, got a number beyond the range of a double 1e400"},
      {"a whole number beyond 64 bits", [&] { root.integer("big", 0); },
       "reply.json: big: the whole number 18446744073709551615 is beyond the range of a 64-bit "
       "integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf(c.read), c.message);
  }
  EXPECT_EQ(root.member("far").dump(), "[1,-2.5E+999,3]");  // written back as it came
  // Such a number may also be the whole document, not just a member of one.
  EXPECT_EQ(JsonValue::Parse("1e400").dump(), "1e400");
  // Malformed numbers are still not JSON.
  EXPECT_THAT(ErrorOf([] { JsonValue::Parse("[1e400e5]", "reply.json"); }),
              ::testing::StartsWith("reply.json: not valid JSON"));
}

// The library would take a NUL for the end of the text and keep the last of
// two members of one name: both would leave part of the text unread.
TEST(JsonValueTest, ANulByteOrAMemberGivenTwiceIsRefusedNamingWhere) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // empty when the text is accepted
  };
  const std::vector<Case> cases{
      {"content after a NUL", "{\"a\": 1}\0{\"a\": 2}"s,
       "reply.json: not valid JSON: trailing content after the document at line 1, column 9: a "
       "NUL byte, then 8 more byte(s)"},
      {"a NUL after the last line", "{\"a\": 1}\n\0"s,
       "reply.json: not valid JSON: trailing content after the document at line 2, column 1: a "
       "NUL byte, then 0 more byte(s)"},
      {"a NUL inside the document", "{\"a\":\0 1}"s,
       "reply.json: not valid JSON: a NUL byte at line 1, column 6 (JSON text holds none)"},
      {"a member twice", "{\n  \"a\": 1,\n  \"b\": 2,\n  \"a\": 3\n}",
       "reply.json: a: given twice, on line 2 and on line 4"},
      {"a nested member twice",
       "{\"level\": {\"enemies\": [{}, {\"health\": 60,\n\"health\": 0}]}}",
       "reply.json: level.enemies[1].health: given twice, on line 1 and on line 2"},
      {"the same name written two ways", R"({"a": 1, "\u0061": 2})",
       "reply.json: a: given twice, on line 1 and on line 1"},
      {"one name in two objects", R"({"a": {"x": 1}, "b": {"x": 2}, "c": [{"x": 3}, {"x": 4}]})",
       ""},
      {"a name that is also a value", R"({"a": "a", "b": ["a", {"a": "b"}]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = ErrorOf([&] { JsonValue::Parse(c.text, "reply.json"); });
    EXPECT_EQ(error, *c.message == '\0' ? "no error raised" : c.message);
  }
}

TEST(JsonValueTest, QuotedTextReadsBackUnchanged) {
  // Each text but the first holds something JSON requires to be escaped: a quote, a backslash, a
  // line break or a control character.
  for (const std::string text : {"plain", "say \"hi\"", "back\\slash", "line\nbreak", "\x01"}) {
    // Quote adds the surrounding quotes itself, so its result goes straight into the document.
    const std::string quoted = JsonValue::Quote(text);
    EXPECT_EQ(JsonValue::Parse("{\"v\": " + quoted + "}").string("v", ""), text) << quoted;
  }
}

TEST(JsonValueTest, ReadsAFileAndOutlivesItsParentValue) {
  // The stream below lives in a block of its own, so the file is flushed and closed before it is
  // parsed.
  const auto path = std::filesystem::temp_directory_path() / "stagestrike-json-test.json";
  { std::ofstream(path) << R"({"outer": {"inner": "kept"}})"; }
  // The root value is a temporary that is gone after this line; inner has to keep the parsed
  // document alive by itself.
  JsonValue inner = JsonValue::ParseFile(path.string()).member("outer");
  // Removed before anything is read from inner, which shows that reading a member does not go back
  // to the file.
  std::filesystem::remove(path);
  EXPECT_EQ(inner.string("inner", ""), "kept");  // the document lives on with its values
  EXPECT_EQ(inner.source(), path.string());
}

}  // namespace
