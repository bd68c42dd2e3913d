/*
 * Checks the plain value types of the caller-ID code, with no engine, Java side or file involved.
 * The tests compare the text form of the two flag records, the rule that makes a configuration
 * valid, what a fresh configuration holds, and the colours that the light and dark schemes start
 * with. Most of them walk a table of rows with inputs and expected results, so a new case is a new
 * row. The tests share nothing that changes, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "callerid/CallerIdPermissionState.h"
#include "callerid/CallerIdSpamBlockerSettings.h"
#include "callerid/ColorScheme.h"
#include "callerid/ConfigDTO.h"
#include "callerid/DarkColorScheme.h"
#include "callerid/LightColorScheme.h"

namespace callerid_testing {
namespace {

using game::ColorScheme;

// The rows with a single true flag prove the position of each argument. All true or all false
// would read the same if two arguments were swapped, while (true, false, false) has to print True
// for the phone and False for the other two.
TEST(CallerIdRecordsTest, ThePermissionRecordWritesEachFlagInItsPlace) {
  struct Case {
    bool phone, drawOnTop, notifications;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {true, true, true,
       "CallerIdPermissionState {IsPhoneGranted=True; IsDrawOnTopGranted=True; "
       "IsNotificationAccessGranted=True}"},
      {false, false, false,
       "CallerIdPermissionState {IsPhoneGranted=False; IsDrawOnTopGranted=False; "
       "IsNotificationAccessGranted=False}"},
      {true, false, false,
       "CallerIdPermissionState {IsPhoneGranted=True; IsDrawOnTopGranted=False; "
       "IsNotificationAccessGranted=False}"},
      {false, true, false,
       "CallerIdPermissionState {IsPhoneGranted=False; IsDrawOnTopGranted=True; "
       "IsNotificationAccessGranted=False}"},
      {false, false, true,
       "CallerIdPermissionState {IsPhoneGranted=False; IsDrawOnTopGranted=False; "
       "IsNotificationAccessGranted=True}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::CallerIdPermissionState(c.phone, c.drawOnTop, c.notifications).ToString(),
              c.expected);
  }
}

// The two mixed rows catch a swap of the arguments: (true, false) swapped would print unknown
// numbers as False and foreign numbers as True.
TEST(CallerIdRecordsTest, TheSpamBlockerRecordWritesEachFlagInItsPlace) {
  struct Case {
    bool unknownNumbers, foreignNumbers;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {true, true,
       "CallerIdSpamBlockerSettings {IsBlockUnknownNumbers=True; IsBlockForeignNumbers=True}"},
      {true, false,
       "CallerIdSpamBlockerSettings {IsBlockUnknownNumbers=True; IsBlockForeignNumbers=False}"},
      {false, true,
       "CallerIdSpamBlockerSettings {IsBlockUnknownNumbers=False; IsBlockForeignNumbers=True}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::CallerIdSpamBlockerSettings(c.unknownNumbers, c.foreignNumbers).ToString(),
              c.expected);
  }
}

// A text can be missing in two ways, absent or empty, and either one makes the record invalid. The
// switches must not matter: "token" with "client" is valid with them off and on, and an empty
// authType is refused both times.
TEST(CallerIdRecordsTest, AConfigIsValidExactlyWithBothTextsSetAndNotEmpty) {
  struct Case {
    std::optional<std::string> authType, clientId;
    bool switches;
    bool valid;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, false, false},
      {"", "client", false, false},
      {"", "client", true, false},
      {"token", "", true, false},
      {"token", std::nullopt, false, false},
      {std::nullopt, "client", true, false},
      {"token", "client", false, true},
      {"token", "client", true, true},
  };
  for (const Case& c : cases) {
    game::ConfigDTO config;
    config.authType = c.authType;
    config.clientId = c.clientId;
    // One column drives all five switches, so a row has them either all on or all off.
    config.debugMode = config.testMode = config.useAdmobTestAds = c.switches;
    config.notificationsAccessEnabled = config.privacyPolicyAndTermsOfServiceAccepted = c.switches;
    EXPECT_EQ(config.IsValid(), c.valid)
        << c.authType.value_or("<none>") << " / " << c.clientId.value_or("<none>");
  }
}

// These are the values a reader starts from when a member is left out of the file. A fresh record
// is not valid, because both texts are absent.
TEST(CallerIdRecordsTest, ANewConfigHasNoTextsNoSwitchesAndNoSchemes) {
  const game::ConfigDTO config;
  EXPECT_FALSE(config.authType.has_value());
  EXPECT_FALSE(config.clientId.has_value());
  EXPECT_FALSE(config.debugMode || config.testMode || config.useAdmobTestAds ||
               config.notificationsAccessEnabled || config.privacyPolicyAndTermsOfServiceAccepted);
  EXPECT_FALSE(config.lightColorScheme.has_value());
  EXPECT_FALSE(config.darkColorScheme.has_value());
  EXPECT_FALSE(config.IsValid());
}

// One colour field of the scheme. The pointer to member lets a single loop read the same field
// from three objects, and it applies to the light and dark schemes because ColorScheme is their
// base. The field text serves the failure messages.
struct SchemeRow {
  const char* field;
  std::optional<std::string> ColorScheme::*member;
  const char* light;
  const char* dark;
};

// Several colours are equal in both columns, so the rows that differ are what tells the schemes
// apart. The two values of active differ by one digit, ED against EE, and the test of the shipped
// configuration file expects that same pair, so do not level them.
const std::vector<SchemeRow> kSchemeTable = {
    {"main", &ColorScheme::main, "#FF000000", "#FF000000"},
    {"blueGray", &ColorScheme::blueGray, "#FF8B90A3", "#FF8B90A3"},
    {"avatarBg", &ColorScheme::avatarBg, "#FF000000", "#FFFFFFFF"},
    {"avatarLetters", &ColorScheme::avatarLetters, "#FFFFFFFF", "#FF000000"},
    {"mainBg", &ColorScheme::mainBg, "#FFFFFFFF", "#FF1E1E1E"},
    {"inverseMain", &ColorScheme::inverseMain, "#FF383838", "#FF383838"},
    {"active", &ColorScheme::active, "#FF01ED54", "#FF01EE54"},
    {"inactive", &ColorScheme::inactive, "#FFC8C8C8", "#FFC8C8C8"},
    {"text", &ColorScheme::text, "#FF000000", "#FFFFFFFF"},
    {"iconTint", &ColorScheme::iconTint, "#FF000000", "#FFFFFFFF"},
    {"secondary", &ColorScheme::secondary, "#FF8292A1", "#FF8292A1"},
    {"divider", &ColorScheme::divider, "#FFEBEBEB", "#FF2E2E2E"},
    {"warning", &ColorScheme::warning, "#FFFF4A4A", "#FFFF4A4A"},
    {"warningBg", &ColorScheme::warningBg, "#FFFF3827", "#FFFF3827"},
    {"messageText", &ColorScheme::messageText, "#FF000000", "#FF000000"},
    {"messageBg", &ColorScheme::messageBg, "#FFF8F7FC", "#FFF8F7FC"},
    {"mainProgress", &ColorScheme::mainProgress, "#FF000000", "#FFFFFFFF"},
    {"setupPositiveButtonBg", &ColorScheme::setupPositiveButtonBg, "#FF000000", "#FFFFFFFF"},
    {"setupPositiveButtonText", &ColorScheme::setupPositiveButtonText, "#FFFFFFFF", "#FF000000"},
};

TEST(CallerIdRecordsTest, TheLightAndDarkSchemesFillEveryColourAndAPlainSchemeNone) {
  // The same 19 returns in the size comparison at the end. A field added to ColorScheme makes the
  // record larger by one optional and fails that comparison until the table has its row and both
  // numbers are raised.
  ASSERT_EQ(kSchemeTable.size(), 19u);
  const ColorScheme plain;
  const game::LightColorScheme light;
  const game::DarkColorScheme dark;
  for (const SchemeRow& row : kSchemeTable) {
    EXPECT_FALSE((plain.*row.member).has_value()) << row.field;
    // Comparing an optional with a text is false when the optional is empty, so this checks that
    // the colour is set as well as its value.
    EXPECT_EQ(light.*row.member, row.light) << row.field;
    EXPECT_EQ(dark.*row.member, row.dark) << row.field;
  }
  // Every field of the record is in the table, once.
  EXPECT_EQ(sizeof(ColorScheme), 19 * sizeof(std::optional<std::string>));
}

}  // namespace
}  // namespace callerid_testing
