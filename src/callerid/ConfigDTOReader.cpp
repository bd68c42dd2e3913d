/*
 * Turns JSON text into a `ConfigDTO`, stopping at the first problem found. `ReadRecord` rejects
 * unknown names first, then reads the plain members, then lays each scheme's colours over that
 * scheme's defaults. Two tables drive the name checks, and the colour table also says which field
 * each name fills. Problems found here go through `Refuse`, which builds the path shown in the
 * message. `FromJson` stops after reading, while `LoadChecked` also demands a complete record and
 * reports errors under a common prefix.
 */
#include "callerid/ConfigDTOReader.h"

#include <array>
#include <cctype>
#include <stdexcept>

#include "platform/engine/OutsideText.h"
#include "platform/json/JsonValue.h"

namespace game {

namespace {

// The pointer refers to a field of the shared base class, so one table serves both the light and
// the dark scheme.
struct ColorField {
  std::string_view name;
  std::optional<std::string> ColorScheme::*field;
};

// A new colour needs a field in `ColorScheme`, an entry here and a larger array size. Without the
// entry, a file that sets the colour is refused as having an unknown member.
constexpr std::array<ColorField, 19> kColorFields{{
    {"main", &ColorScheme::main},
    {"blueGray", &ColorScheme::blueGray},
    {"avatarBg", &ColorScheme::avatarBg},
    {"avatarLetters", &ColorScheme::avatarLetters},
    {"mainBg", &ColorScheme::mainBg},
    {"inverseMain", &ColorScheme::inverseMain},
    {"active", &ColorScheme::active},
    {"inactive", &ColorScheme::inactive},
    {"text", &ColorScheme::text},
    {"iconTint", &ColorScheme::iconTint},
    {"secondary", &ColorScheme::secondary},
    {"divider", &ColorScheme::divider},
    {"warning", &ColorScheme::warning},
    {"warningBg", &ColorScheme::warningBg},
    {"messageText", &ColorScheme::messageText},
    {"messageBg", &ColorScheme::messageBg},
    {"mainProgress", &ColorScheme::mainProgress},
    {"setupPositiveButtonBg", &ColorScheme::setupPositiveButtonBg},
    {"setupPositiveButtonText", &ColorScheme::setupPositiveButtonText},
}};

// Must list each name `ReadRecord` reads; a name missing here gets the file refused before its
// value is looked at.
constexpr std::array<std::string_view, 9> kRecordMembers{"authType",
                                                         "clientId",
                                                         "debugMode",
                                                         "testMode",
                                                         "useAdmobTestAds",
                                                         "notificationsAccessEnabled",
                                                         "privacyPolicyAndTermsOfServiceAccepted",
                                                         "lightColorScheme",
                                                         "darkColorScheme"};

[[noreturn]] void Refuse(const engine::JsonValue& where, std::string_view member,
                         std::string_view problem) {
  // A member's name may be the text's own (an unknown member).
  const std::string name = engine::OutsideText::ForLog(member, engine::JsonValue::kExcerptLength);
  // For example, an empty path and "clientId" give "clientId", while the path "lightColorScheme"
  // and "main" give "lightColorScheme.main".
  std::string path = where.path().empty() ? name : where.path() + "." + name;
  // Covers a refusal of the root itself, where both the path and the member name are empty.
  if (path.empty()) path = "the document";
  throw engine::JsonError(where.source() + ": " + path + ": " + std::string(problem));
}

bool IsArgbColor(const std::string& text) {
  // Nine characters are "#" plus eight digits: "#FFFF3333" passes, while "#FF3333" has seven and
  // fails.
  if (text.size() != 9 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // The cast matters because `isxdigit` is undefined for negative values, which a plain `char`
    // can hold for non-ASCII bytes.
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

template <std::size_t N>
void RefuseUnknownMembers(const engine::JsonValue& object,
                          const std::array<std::string_view, N>& known) {
  for (const std::string& key : object.keys()) {
    bool found = false;
    // Names are compared exactly, so "Main" does not match "main".
    for (std::string_view name : known) found = found || name == key;
    if (!found) Refuse(object, key, "is not a member of this record");
  }
}

void ReadScheme(const engine::JsonValue& object, ColorScheme& scheme) {
  // The allowed names are copied from the colour table itself, so the check and the reading loop
  // cannot drift apart.
  std::array<std::string_view, kColorFields.size()> names{};
  for (std::size_t i = 0; i < kColorFields.size(); ++i) names[i] = kColorFields[i].name;
  RefuseUnknownMembers(object, names);
  for (const ColorField& color : kColorFields) {
    std::optional<std::string> value = object.optionalString(color.name);
    // No value leaves the colour that the scheme's constructor set.
    if (!value) continue;
    if (!IsArgbColor(*value)) {
      Refuse(object, color.name,
             "must be \"#\" and eight hexadecimal digits (alpha, red, green, blue), not \"" +
                 engine::OutsideText::ForLog(*value, engine::JsonValue::kExcerptLength) + "\"");
    }
    scheme.*color.field = std::move(value);
  }
}

ConfigDTO ReadRecord(const engine::JsonValue& root) {
  // Comes first because the steps after it look up members by name.
  if (!root.isObject()) Refuse(root, "", "must be an object");
  RefuseUnknownMembers(root, kRecordMembers);
  ConfigDTO record;
  record.authType = root.optionalString("authType");
  record.clientId = root.optionalString("clientId");
  // The record's current value is passed as the fallback, which keeps the defaults in `ConfigDTO`
  // alone.
  record.debugMode = root.boolean("debugMode", record.debugMode);
  record.testMode = root.boolean("testMode", record.testMode);
  record.useAdmobTestAds = root.boolean("useAdmobTestAds", record.useAdmobTestAds);
  record.notificationsAccessEnabled =
      root.boolean("notificationsAccessEnabled", record.notificationsAccessEnabled);
  record.privacyPolicyAndTermsOfServiceAccepted = root.boolean(
      "privacyPolicyAndTermsOfServiceAccepted", record.privacyPolicyAndTermsOfServiceAccepted);
  // An explicit null counts as absent, leaving the record without this scheme.
  if (root.has("lightColorScheme") && !root.member("lightColorScheme").isNull()) {
    // Constructing the scheme fills all 19 colours before the file's are applied: a scheme holding
    // just "main" replaces that one and keeps the other 18.
    record.lightColorScheme.emplace();
    ReadScheme(root.member("lightColorScheme"), *record.lightColorScheme);
  }
  if (root.has("darkColorScheme") && !root.member("darkColorScheme").isNull()) {
    record.darkColorScheme.emplace();
    ReadScheme(root.member("darkColorScheme"), *record.darkColorScheme);
  }
  return record;
}

}  // namespace

ConfigDTO ConfigDTOReader::FromJson(std::string_view text, std::string source) {
  // Completeness is not checked, so a record without a `clientId` can be returned.
  return ReadRecord(engine::JsonValue::Parse(text, std::move(source)));
}

ConfigDTO ConfigDTOReader::LoadChecked(const std::filesystem::path& path) {
  ConfigDTO record;
  try {
    record = ReadRecord(engine::JsonValue::ParseFile(path.string()));
  } catch (const engine::JsonError& error) {
    // Callers of `LoadChecked` get the same exception type and prefix for a malformed file as for
    // an incomplete record.
    throw std::runtime_error(std::string("caller-ID client configuration ") + error.what());
  }
  if (!record.IsValid()) {
    throw std::runtime_error("caller-ID client configuration " + path.string() +
                             ": authType and clientId must both be set and not empty");
  }
  return record;
}

}  // namespace game
