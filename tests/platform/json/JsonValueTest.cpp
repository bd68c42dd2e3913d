// The JSON reader: typed members with defaults, and errors that name the
// source and the member's path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/json/JsonValue.h"

namespace {

using engine::JsonError;
using engine::JsonValue;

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
  EXPECT_EQ(root.optionalString("none"), std::nullopt);
  EXPECT_EQ(root.optionalString("absent"), std::nullopt);
  EXPECT_EQ(root.integer("lives", 0), 3);
  EXPECT_DOUBLE_EQ(root.number("speed", 0), 1.5);
  EXPECT_DOUBLE_EQ(root.number("lives", 0), 3.0);
  EXPECT_FALSE(root.boolean("muted", true));
  EXPECT_TRUE(root.boolean("absent", true));
  EXPECT_EQ(root.string("absent", "kept"), "kept");
  const JsonValue colors = root.member("colors");
  EXPECT_EQ(colors.path(), "colors");
  EXPECT_EQ(colors.string("main", ""), "#FF000000");
  EXPECT_EQ(colors.keys(), (std::vector<std::string>{"depth", "main"}));
}

TEST(JsonValueTest, WrongTypesAndBadTextNameTheSourceAndPath) {
  const JsonValue root = JsonValue::Parse(kDocument, "game.json");
  struct Case {
    const char* what;
    std::function<void()> read;
    const char* message;
  };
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
  const std::vector<JsonValue> enemies = root.member("enemies").elements();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0].integer("health", 0), 60);
  EXPECT_EQ(enemies[1].path(), "enemies[1]");
  try {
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
  EXPECT_THROW(start.at(3), JsonError);
  EXPECT_THROW(root.member("enemies").at(0).size(), JsonError);  // an object, not an array
}

TEST(JsonValueTest, QuotedTextReadsBackUnchanged) {
  for (const std::string text : {"plain", "say \"hi\"", "back\\slash", "line\nbreak", "\x01"}) {
    const std::string quoted = JsonValue::Quote(text);
    EXPECT_EQ(JsonValue::Parse("{\"v\": " + quoted + "}").string("v", ""), text) << quoted;
  }
}

TEST(JsonValueTest, ReadsAFileAndOutlivesItsParentValue) {
  const auto path = std::filesystem::temp_directory_path() / "stagestrike-json-test.json";
  { std::ofstream(path) << R"({"outer": {"inner": "kept"}})"; }
  JsonValue inner = JsonValue::ParseFile(path.string()).member("outer");
  std::filesystem::remove(path);
  EXPECT_EQ(inner.string("inner", ""), "kept");  // the document lives on with its values
  EXPECT_EQ(inner.source(), path.string());
}

}  // namespace
