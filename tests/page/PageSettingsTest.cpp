/*
 * Checks how a parsed query and three file places become the game's settings. The shipped file
 * gives the base, the page puts its own platform over it, and a key in the query wins over both.
 * Bad settings keys or values must end in an exception that points back to the query.
 */
#include "web/PageSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TempDir.h"

namespace web {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class PageSettingsTest : public ::testing::Test {
 protected:
  // The settings file is the shipped one, so its real values take part, while the save and scratch
  // folders lie in the temporary folder.
  PageSettings::Places places() const {
    return {std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml", folder.path() / "save",
            folder.path() / "scratch"};
  }
  // GoogleTest builds a new fixture for each test, so no test sees files left by another.
  testing_support::TempDir folder;
};

TEST_F(PageSettingsTest, ThePagePlaysOnTheWebWithItsSaveInTheLastingFolder) {
  const game::Settings settings =
      PageSettings::Build(PageQuery::Parse("?ads.sdk.fill_rate=0.25&ads.public_ip_echo_url="
                                           "http%3A%2F%2F127.0.0.1%3A8081%2Fip"),
                          places());
  EXPECT_EQ(settings.engine.platform, engine::RuntimePlatform::Web)
      << "over the shipped file's android";
  // Build is handed folders only and adds the file names itself.
  EXPECT_EQ(settings.saveFile, folder.path() / "save" / "player.db");
  EXPECT_EQ(settings.eventLog, folder.path() / "scratch" / "events.jsonl");
  EXPECT_DOUBLE_EQ(settings.ads.fillRate, 0.25);
  EXPECT_EQ(settings.ads.publicIpEchoUrl, "http://127.0.0.1:8081/ip");
  // What the query sets itself stays as it says.
  const game::Settings chosen =
      PageSettings::Build(PageQuery::Parse("?game.platform=desktop"), places());
  EXPECT_EQ(chosen.engine.platform, engine::RuntimePlatform::Desktop);
}

TEST_F(PageSettingsTest, ABadSettingsKeyStopsThePageNamingIt) {
  const struct {
    const char* query;
    const char* says;
  } cases[] = {
      {"?ads.sdk.fill_rate=lots", "takes a number, not 'lots'"},
      {"?ads.sdk.fill_rat=1", "did you mean ads.sdk.fill_rate"},
      {"?ads.sdk.fill_rate=7", "ads.sdk.fill_rate"},
      {"?game.platform=ios", "game.platform"},
      {"?ads.sdk.adapters_ready=maybe", "true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    try {
      PageSettings::Build(PageQuery::Parse(c.query), places());
      ADD_FAILURE() << "taken";
    } catch (const std::exception& error) {
      // Any standard exception is accepted, so the test fixes the wording and not the type. Naming
      // the query tells the reader that the bad value did not come from the settings file.
      EXPECT_THAT(error.what(), AllOf(HasSubstr("the page's query"), HasSubstr(c.says)));
    }
  }
}

}  // namespace
}  // namespace web
