// The caller-ID client configuration reader on any text: it either refuses
// the text with a JsonError naming the source (nothing else escapes), or
// gives a record that holds what the text says: each switch as written (off
// when absent), each text as written, and each colour of a scheme that is
// present "#" and eight hexadecimal digits, the text's own when it names
// one and the scheme's default otherwise.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "callerid/ConfigDTOReader.h"
#include "platform/json/JsonValue.h"

namespace {

using engine::JsonError;
using engine::JsonValue;

// Passed to both readings of the text, and expected at the start of every error message.
constexpr std::string_view kSource = "client.json";

// Reports a broken rule and aborts, which the fuzzer records as a crash on the current input. The
// detail is cut to 400 characters, as it may carry text taken from that input.
[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "callerid_config: %s: %s\n", what, detail.substr(0, 400).c_str());
  std::abort();
}

// "#80FF00aa" passes, in either letter case; "#FFF" fails on its length.
bool IsColor(const std::string& text) {
  if (text.size() != 9 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // isxdigit is undefined for negative values, which a plain char above 0x7F can give, hence the
    // cast.
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Looks up each colour in the JSON object again and compares it with what the reader stored.
// `defaults` must belong to the same scheme, light or dark, as `read`.
void CheckScheme(const JsonValue& object, const game::ColorScheme& read,
                 const game::ColorScheme& defaults) {
  // Pairs each JSON key with its member so that one loop covers them all. A colour added to
  // ColorScheme is checked only once it is listed here.
  const std::pair<const char*, std::optional<std::string> game::ColorScheme::*> fields[] = {
      {"main", &game::ColorScheme::main},
      {"blueGray", &game::ColorScheme::blueGray},
      {"avatarBg", &game::ColorScheme::avatarBg},
      {"avatarLetters", &game::ColorScheme::avatarLetters},
      {"mainBg", &game::ColorScheme::mainBg},
      {"inverseMain", &game::ColorScheme::inverseMain},
      {"active", &game::ColorScheme::active},
      {"inactive", &game::ColorScheme::inactive},
      {"text", &game::ColorScheme::text},
      {"iconTint", &game::ColorScheme::iconTint},
      {"secondary", &game::ColorScheme::secondary},
      {"divider", &game::ColorScheme::divider},
      {"warning", &game::ColorScheme::warning},
      {"warningBg", &game::ColorScheme::warningBg},
      {"messageText", &game::ColorScheme::messageText},
      {"messageBg", &game::ColorScheme::messageBg},
      {"mainProgress", &game::ColorScheme::mainProgress},
      {"setupPositiveButtonBg", &game::ColorScheme::setupPositiveButtonBg},
      {"setupPositiveButtonText", &game::ColorScheme::setupPositiveButtonText},
  };
  for (const auto& [name, field] : fields) {
    const std::optional<std::string>& value = read.*field;
    // The shape is checked apart from the comparison below: a malformed "red" copied faithfully
    // from the text would equal what was written, yet must not be accepted.
    if (!value || !IsColor(*value)) Fault("a colour that is no colour", name);
    const std::optional<std::string> written = object.optionalString(name);
    if (value != (written ? written : defaults.*field)) Fault("not the colour written", name);
  }
}

// Compares the whole record with a second parse of the same text. A JsonError from a lookup here
// is not handled locally; it reaches the caller, which reports it as a fault.
void CheckRecord(const JsonValue& root, const game::ConfigDTO& record) {
  const std::pair<const char*, bool game::ConfigDTO::*> switches[] = {
      {"debugMode", &game::ConfigDTO::debugMode},
      {"testMode", &game::ConfigDTO::testMode},
      {"useAdmobTestAds", &game::ConfigDTO::useAdmobTestAds},
      {"notificationsAccessEnabled", &game::ConfigDTO::notificationsAccessEnabled},
      {"privacyPolicyAndTermsOfServiceAccepted",
       &game::ConfigDTO::privacyPolicyAndTermsOfServiceAccepted},
  };
  for (const auto& [name, field] : switches) {
    if (record.*field != root.boolean(name, false)) Fault("not the switch written", name);
  }
  // Optionals are compared, so an absent text and an empty one count as different.
  if (record.authType != root.optionalString("authType")) Fault("not the authType written", "");
  if (record.clientId != root.optionalString("clientId")) Fault("not the clientId written", "");
  // A scheme given as null counts as absent, so the record must then hold none.
  const bool light = root.has("lightColorScheme") && !root.member("lightColorScheme").isNull();
  const bool dark = root.has("darkColorScheme") && !root.member("darkColorScheme").isNull();
  // Presence has to agree before the schemes are compared, because the record's optional is
  // dereferenced further down.
  if (record.lightColorScheme.has_value() != light) Fault("light scheme", "present or not");
  if (record.darkColorScheme.has_value() != dark) Fault("dark scheme", "present or not");
  if (light) {
    CheckScheme(root.member("lightColorScheme"), *record.lightColorScheme,
                game::LightColorScheme());
  }
  if (dark) {
    CheckScheme(root.member("darkColorScheme"), *record.darkColorScheme, game::DarkColorScheme());
  }
}

void CheckError(const JsonError& error) {
  const std::string message = error.what();
  if (!message.starts_with(std::string(kSource) + ": ")) Fault("error without the source", message);
  // The ceiling comes to 13,400 bytes and does not depend on the size of the input.
  if (message.size() > 64 * 200 + 600) Fault("error message too long", message);
}

}  // namespace

// Refused text ends at CheckError and accepted text goes on to CheckRecord; both return 0, as
// failures show through abort. The input has no terminating zero, so it is viewed by pointer and
// size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::ConfigDTO record;
  try {
    record = game::ConfigDTOReader::FromJson(text, std::string(kSource));
  } catch (const JsonError& error) {
    // Only JsonError is caught: another exception type would leave this function and end the
    // process, which also counts as a finding.
    CheckError(error);
    return 0;
  }
  // Accepted text is JSON the reader read in full; reading it again for the
  // check cannot fail.
  try {
    CheckRecord(JsonValue::Parse(text, std::string(kSource)), record);
  } catch (const JsonError& error) {
    Fault("accepted text fails a second reading", error.what());
  }
  return 0;
}
