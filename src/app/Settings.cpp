/*
 * Turns a TOML file into checked settings, then answers where the game's files live. Load starts
 * from the defaults built into the struct and passes each key through one of three readers, which
 * keep the fallback for a missing key and stop the whole load through Invalid for a bad one, so a
 * caller gets either complete settings or an exception. The Resolved methods work out default
 * paths at the time of the call, and ApplyFeedback must be called separately for the addresses to
 * reach the rate-us panel.
 */
#include "app/Settings.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <stdexcept>
#include "ads/GoogleMobAds.h"
#include "app/content/LevelLayouts.h"

namespace game {

namespace {

// Ends every rejected key the same way, with the file and the dotted key in the message. Being
// [[noreturn]], it lets the readers dereference their optional straight after the check.
[[noreturn]] void Invalid(const std::filesystem::path& file, std::string_view key,
                          std::string_view problem) {
  throw std::runtime_error("settings file " + file.string() + ": '" + std::string(key) + "' " +
                           std::string(problem));
}

// Reads the number at a dotted path such as ads.sdk.fill_rate, which at_path follows through the
// nested tables. Both bounds are allowed values, and the fallback is returned without a range
// check.
double ReadNumber(const toml::table& table, const std::filesystem::path& file, std::string_view key,
                  double fallback, double minimum, double maximum) {
  const toml::node_view<const toml::node> node = table.at_path(key);
  if (!node) return fallback;
  std::optional<double> value = node.value<double>();
  if (!value) Invalid(file, key, "must be a number");
  if (*value < minimum || *value > maximum) {
    Invalid(file, key,
            "must lie between " + std::to_string(minimum) + " and " + std::to_string(maximum));
  }
  return *value;
}

// An empty text that is present in the file is returned as it is and does not bring back the
// fallback; where empty is not allowed, Load has to check.
std::string ReadText(const toml::table& table, const std::filesystem::path& file,
                     std::string_view key, std::string fallback) {
  const toml::node_view<const toml::node> node = table.at_path(key);
  if (!node) return fallback;
  std::optional<std::string> value = node.value<std::string>();
  if (!value) Invalid(file, key, "must be a text in quotes");
  return *value;
}

bool ReadBool(const toml::table& table, const std::filesystem::path& file, std::string_view key,
              bool fallback) {
  const toml::node_view<const toml::node> node = table.at_path(key);
  if (!node) return fallback;
  std::optional<bool> value = node.value<bool>();
  if (!value) Invalid(file, key, "must be true or false");
  return *value;
}

// A mail address: text on both sides of one "@", nothing that would end or
// split the address part of a "mailto:" address.
bool IsMailAddress(const std::string& text) {
  const std::size_t at = text.find('@');
  // Needs at least one character on each side: in "a@" the sign is at index 1 and the size is 2,
  // so it is refused.
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return false;
  if (text.find('@', at + 1) != std::string::npos) return false;
  for (const char ch : text) {
    // The cast to unsigned keeps bytes of 0x80 and up, as in UTF-8 letters, from comparing as
    // negative and being taken for control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 0x7F ||
        std::string_view("?&#%/,;<>\"\\").find(ch) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// An http or https address with a host part and no spaces or control characters.
bool IsWebAddress(const std::string& text) {
  std::string_view rest;
  if (text.starts_with("https://")) {
    rest = std::string_view(text).substr(8);
  } else if (text.starts_with("http://")) {
    rest = std::string_view(text).substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& path) {
  Settings settings;
  // A missing file is a normal case and gives the defaults; a file that exists but does not parse
  // is an error.
  if (!std::filesystem::exists(path)) return settings;
  toml::table table;
  try {
    table = toml::parse_file(path.string());
  } catch (const toml::parse_error& error) {
    throw std::runtime_error("settings file " + path.string() + " line " +
                             std::to_string(error.source().begin.line) + ": " +
                             std::string(error.description()));
  }
  const std::string platform = ReadText(table, path, "game.platform", "desktop");
  if (platform == "desktop") {
    settings.engine.platform = engine::RuntimePlatform::Desktop;
  } else if (platform == "android") {
    settings.engine.platform = engine::RuntimePlatform::Android;
  } else {
    Invalid(path, "game.platform", "must be \"desktop\" or \"android\"");
  }
  settings.saveFile = ReadText(table, path, "game.save_file", "");
  settings.levelsDir = ReadText(table, path, "game.levels_dir", "");
  settings.logFile = ReadText(table, path, "log.file", "");
  settings.eventLog = ReadText(table, path, "log.analytics_events", "");
  settings.feedback.supportMail =
      ReadText(table, path, "feedback.support_mail", settings.feedback.supportMail);
  // Runs on the fallback too, so a default that breaks the rule would fail the load even with the
  // key left out.
  if (!IsMailAddress(settings.feedback.supportMail)) {
    Invalid(path, "feedback.support_mail",
            "must be a mail address such as \"support@example.com\" (one \"@\", no spaces)");
  }
  settings.feedback.storePage =
      ReadText(table, path, "feedback.store_page", settings.feedback.storePage);
  if (!IsWebAddress(settings.feedback.storePage)) {
    Invalid(path, "feedback.store_page",
            "must be an http:// or https:// address with a host, no spaces");
  }
  settings.engine.frameSeconds =
      ReadNumber(table, path, "engine.frame_seconds", settings.engine.frameSeconds, 0.001, 1.0);
  settings.engine.physicsStepSeconds = ReadNumber(table, path, "engine.physics_step_seconds",
                                                  settings.engine.physicsStepSeconds, 0.001, 1.0);
  // The cast drops a fraction, so 2.5 becomes 2; the lower bound of 1 keeps the result from
  // reaching 0.
  settings.engine.asyncLoadFrames = static_cast<int>(
      ReadNumber(table, path, "engine.async_load_frames", settings.engine.asyncLoadFrames, 1, 600));
  // The upper bound is the largest 32-bit unsigned value, 2^32 - 1; a double holds every whole
  // number up to there exactly, so no whole seed is altered on the way.
  settings.engine.randomSeed = static_cast<std::uint32_t>(
      ReadNumber(table, path, "engine.random_seed", settings.engine.randomSeed, 0, 4294967295.0));

  Settings::CallerId& callerId = settings.callerId;
  callerId.clientConfig = ReadText(table, path, "callerid.client_config", "");
  const double setupResult =
      ReadNumber(table, path, "callerid.setup_result", callerId.setupResult, -2, 0);
  // The range check alone lets -1.5 through. Comparing before the cast refuses it, where a cast
  // first would have turned it into -1.
  if (setupResult != -1 && setupResult != 0 && setupResult != -2) {
    Invalid(path, "callerid.setup_result", "must be -1 (finished), 0 (left) or -2 (failed)");
  }
  callerId.setupResult = static_cast<int>(setupResult);
  callerId.answerDelaySeconds = ReadNumber(table, path, "callerid.answer_delay_seconds",
                                           callerId.answerDelaySeconds, 0.0, 60.0);
  callerId.unregisterSucceeds =
      ReadBool(table, path, "callerid.unregister_succeeds", callerId.unregisterSucceeds);
  callerId.consentSucceeds =
      ReadBool(table, path, "callerid.consent_succeeds", callerId.consentSucceeds);
  callerId.gdprCountry = ReadBool(table, path, "callerid.gdpr_country", callerId.gdprCountry);
  callerId.loggedInToGoogle =
      ReadBool(table, path, "callerid.logged_in_to_google", callerId.loggedInToGoogle);
  Settings::Ads& ads = settings.ads;
  ads.adUnitId = ReadText(table, path, "ads.ad_unit_id", ads.adUnitId);
  if (!GoogleMobAds::IsAdUnitId(ads.adUnitId)) {
    Invalid(path, "ads.ad_unit_id",
            "must be \"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits, such as "
            "\"ca-app-pub-0123456789012345/0123456789\"; it is \"" +
                ads.adUnitId + "\"");
  }
  ads.publicIpEchoUrl = ReadText(table, path, "ads.public_ip_echo_url", "");
  // Empty is a legal value here, so the address test must be skipped for it; IsWebAddress refuses
  // an empty text.
  if (!ads.publicIpEchoUrl.empty() && !IsWebAddress(ads.publicIpEchoUrl)) {
    Invalid(path, "ads.public_ip_echo_url", "must be empty or an http:// or https:// address");
  }
  ads.geolocationBaseUrl = ReadText(table, path, "ads.geolocation_base_url", "");
  if (!ads.geolocationBaseUrl.empty() &&
      (!IsWebAddress(ads.geolocationBaseUrl) || !ads.geolocationBaseUrl.ends_with("/"))) {
    Invalid(path, "ads.geolocation_base_url",
            "must be empty or an http:// or https:// address ending in \"/\"");
  }
  ads.simulatedPublicIp = ReadText(table, path, "ads.simulated_public_ip", ads.simulatedPublicIp);
  ads.simulatedCountryName =
      ReadText(table, path, "ads.simulated_country_name", ads.simulatedCountryName);
  ads.simulatedCountryCode =
      ReadText(table, path, "ads.simulated_country_code", ads.simulatedCountryCode);
  ads.httpConnectTimeoutSeconds = ReadNumber(table, path, "ads.http_connect_timeout_seconds",
                                             ads.httpConnectTimeoutSeconds, 0.1, 120.0);
  ads.httpTimeoutSeconds =
      ReadNumber(table, path, "ads.http_timeout_seconds", ads.httpTimeoutSeconds, 0.1, 600.0);
  ads.initDelaySeconds =
      ReadNumber(table, path, "ads.sdk.init_delay_seconds", ads.initDelaySeconds, 0.0, 60.0);
  ads.loadLatencySeconds =
      ReadNumber(table, path, "ads.sdk.load_latency_seconds", ads.loadLatencySeconds, 0.0, 60.0);
  ads.fillRate = ReadNumber(table, path, "ads.sdk.fill_rate", ads.fillRate, 0.0, 1.0);
  ads.consentDelaySeconds =
      ReadNumber(table, path, "ads.sdk.consent_delay_seconds", ads.consentDelaySeconds, 0.0, 60.0);
  ads.showSeconds = ReadNumber(table, path, "ads.sdk.show_seconds", ads.showSeconds, 0.0, 600.0);
  // The boolean default is turned into its text first, so a missing key yields the same choice
  // after the comparison below.
  const std::string showClock =
      ReadText(table, path, "ads.sdk.show_clock", ads.showInGameTime ? "game" : "real");
  if (showClock != "game" && showClock != "real") {
    Invalid(path, "ads.sdk.show_clock", "must be \"game\" or \"real\"");
  }
  ads.showInGameTime = showClock == "game";
  ads.adaptersReady = ReadBool(table, path, "ads.sdk.adapters_ready", ads.adaptersReady);
  ads.consentInfoUpdateSucceeds =
      ReadBool(table, path, "ads.sdk.consent_info_update_succeeds", ads.consentInfoUpdateSucceeds);
  ads.consentFormRequired =
      ReadBool(table, path, "ads.sdk.consent_form_required", ads.consentFormRequired);
  ads.consentFormSucceeds =
      ReadBool(table, path, "ads.sdk.consent_form_succeeds", ads.consentFormSucceeds);
  ads.canRequestAds = ReadBool(table, path, "ads.sdk.can_request_ads", ads.canRequestAds);
  ads.privacyFormSucceeds =
      ReadBool(table, path, "ads.sdk.privacy_form_succeeds", ads.privacyFormSucceeds);
  settings.anr.timeoutSeconds =
      ReadNumber(table, path, "anr.timeout_seconds", settings.anr.timeoutSeconds, 0.05, 600.0);
  return settings;
}

std::filesystem::path Settings::ResolvedLevelsDir() const {
  return levelsDir.empty() ? LevelLayouts::Folder() : levelsDir;
}

// The default folder comes from a macro, so it is fixed when the program is built and not looked
// up at run time.
std::filesystem::path Settings::ResolvedCallerIdConfig() const {
  if (!callerId.clientConfig.empty()) return callerId.clientConfig;
  return std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "callerid_client.json";
}

// Tries the configured file, then XDG_DATA_HOME, then HOME, and last a bare file name in the
// working directory. With HOME=/home/player and nothing else set the result is
// /home/player/.local/share/stagestrike/player.db. Only the path is worked out; no folder is
// created here.
std::filesystem::path Settings::ResolvedSaveFile() const {
  if (!saveFile.empty()) return saveFile;
  // The second test treats a variable that is set but empty like an unset one; without it the path
  // would become relative, stagestrike/player.db.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return std::filesystem::path(data) / "stagestrike" / "player.db";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "stagestrike" / "player.db";
  }
  return std::filesystem::path("stagestrike-player.db");
}

// Follows the save file wherever it goes: /tmp/a/player.db gives /tmp/a/events.jsonl. For the bare
// file name parent_path is empty and the log lands in the working directory.
std::filesystem::path Settings::ResolvedEventLog() const {
  if (!eventLog.empty()) return eventLog;
  return ResolvedSaveFile().parent_path() / "events.jsonl";
}

// The setters are called on the class, not on a panel, so this needs no interface to exist yet.
void Settings::ApplyFeedback() const {
  RateUsButtons::SetSupportMail(feedback.supportMail);
  RateUsButtons::SetStorePage(feedback.storePage);
}

}  // namespace game
