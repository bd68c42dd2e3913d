// The caller-ID client configuration file: the shipped file is valid and
// carries both schemes; malformed files are refused naming file and member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "callerid/ConfigDTOReader.h"
#include "platform/json/JsonValue.h"

namespace {

using ::testing::HasSubstr;

// The two active colours differ in a single digit, ED against EE, so a reader that swapped the
// schemes would be caught.
TEST(ConfigDTOReaderTest, TheShippedFileIsValidAndHoldsBothSchemes) {
  const game::ConfigDTO record = game::ConfigDTOReader::LoadChecked(
      std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "callerid_client.json");
  EXPECT_TRUE(record.IsValid());
  // Fatal because both schemes are optional and are dereferenced below.
  ASSERT_TRUE(record.lightColorScheme && record.darkColorScheme);
  EXPECT_EQ(record.lightColorScheme->active, "#FF01ED54");
  EXPECT_EQ(record.darkColorScheme->active, "#FF01EE54");
  EXPECT_EQ(record.darkColorScheme->mainBg, "#FF1E1E1E");
}

// A scheme that is not mentioned stays empty, while one given in part exists and fills its other
// members with defaults.
TEST(ConfigDTOReaderTest, AbsentMembersKeepTheRecordsOwnValues) {
  const game::ConfigDTO record = game::ConfigDTOReader::FromJson(
      R"({"authType": "oauth2_client", "clientId": "c", "testMode": true,
          "darkColorScheme": {"text": "#80FFFFFF"}})",
      "client.json");
  EXPECT_TRUE(record.testMode);
  EXPECT_FALSE(record.debugMode);
  EXPECT_FALSE(record.lightColorScheme.has_value());
  ASSERT_TRUE(record.darkColorScheme.has_value());
  EXPECT_EQ(record.darkColorScheme->text, "#80FFFFFF");
  EXPECT_EQ(record.darkColorScheme->mainBg, game::DarkColorScheme().mainBg);  // a default kept
}

TEST(ConfigDTOReaderTest, MalformedContentIsRefusedNamingTheMember) {
  // A value nested far deeper than any record, in a member of another type.
  const std::string deep = "{\"clientId\": " + std::string(100'000, '[') + "]}";
  struct Case {
    std::string text;
    const char* mentions;
  };
  // The columns can be worked out. In `deep` the object is level 1 and the first bracket, at
  // column 14, is level 2, so level 65 opens at column 77. The row with \0 passes its length of 37
  // because the text would otherwise end at the zero byte: the first object takes 20 characters,
  // so the zero byte is the trailing content at column 21. Control characters are expected in
  // escaped form, and a repeated member is refused whichever of its values is valid.
  const Case cases[] = {
      {R"({"authType": 7})", "client.json: authType: expected a string"},
      {R"({"debugMode": "yes"})", "client.json: debugMode: expected true or false"},
      {R"({"lightColorScheme": {"main": "#000000"}})", "lightColorScheme.main: must be \"#\""},
      {R"({"darkColorScheme": {"mian": "#FF000000"}})",
       "darkColorScheme.mian: is not a member of this record"},
      {R"({"clientID": "c"})", "clientID: is not a member"},
      {R"([1, 2])", "the document: must be an object"},
      {R"({"debugMode": 1e400})", "debugMode: expected true or false, got a number beyond"},
      {R"({"client\nId": "c"})", "client.json: client\\nId: is not a member"},
      {R"({"lightColorScheme": {"main": "#FF\u001b[2J"}})", "not \"#FF\\x1b[2J\""},
      {deep, "client.json: nested deeper than 64 levels at line 1, column 77"},
      {std::string("{\"debugMode\": false}\0{\"debugMode\": 7}", 37),
       "client.json: not valid JSON: trailing content after the document at line 1, column 21"},
      {"{\"debugMode\": 7,\n \"debugMode\": false}",
       "client.json: debugMode: given twice, on line 1 and on line 2"},
  };
  for (const Case& c : cases) {
    try {
      game::ConfigDTOReader::FromJson(c.text, "client.json");
      // Cut to 80 characters, as `deep` is over 100,000 long.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const engine::JsonError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.mentions)) << c.text.substr(0, 80);
    }
  }
}

// The first file is well-formed JSON and is refused by the check of the record; the second breaks
// off inside its object and already fails as JSON. Both must surface as std::runtime_error.
TEST(ConfigDTOReaderTest, AnInvalidRecordStopsStartUpNamingTheFile) {
  const auto path = std::filesystem::temp_directory_path() / "stagestrike-cid-client.json";
  std::ofstream(path) << R"({"authType": "", "clientId": "stagestrike"})";
  try {
    game::ConfigDTOReader::LoadChecked(path);
    ADD_FAILURE() << "an empty authType was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(path.string()));
    EXPECT_THAT(error.what(), HasSubstr("authType and clientId must both be set"));
  }
  // Opening the stream again empties the file first, so nothing of the earlier content remains.
  std::ofstream(path) << R"({"authType": "oauth2_client", )";
  EXPECT_THROW(game::ConfigDTOReader::LoadChecked(path), std::runtime_error);
  std::filesystem::remove(path);
}

}  // namespace
