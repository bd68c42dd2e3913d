/*
 * Turns a TOML settings file into a checked `Settings`, lists the keys it knows, and works out
 * where the game's files lie when the settings leave a path empty. `Load` reads the file and
 * passes its text to `Parse`, which runs the section readers over one `Reader`. Each read fetches
 * a value and also records its key, and those records are the only list of known keys.
 * `RefuseUnknown` therefore has to run after all the reads, and `Keys` gets its list by running
 * the same reads over an empty table.
 */
#include "game/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "ads/GoogleMobAds.h"
#include "game/Spelling.h"
#include "game/content/LevelLayouts.h"
#include "platform/engine/OutsideText.h"

namespace game {

namespace {

// Gives messages such as: settings file a.toml: 'log.file' must be a text in quotes. As it never
// returns, callers use the value straight after a check, with no else branch.
[[noreturn]] void Invalid(const std::filesystem::path& file, std::string_view key,
                          std::string_view problem) {
  throw std::runtime_error("settings file " + file.string() + ": '" + std::string(key) + "' " +
                           std::string(problem));
}

// Fifteen significant digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001. The
// longest results, such as -1.23456789012345e-308, fit well within the 32 bytes.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Reads the values of one parsed file and remembers every key it was asked
// for, so that whatever else the file holds can be refused by name.
class Reader {
 public:
  // `text` is the file's text, for numbers shown as they were written.
  Reader(const toml::table& table, std::filesystem::path file, std::string_view text = {})
      : table_(table), file_(std::move(file)), text_(text) {}

  // An absent key gives `fallback` without a range check. A whole number is welcome here:
  // `frame_seconds = 1` reads as 1.0.
  double Number(std::string_view key, double fallback, double minimum, double maximum) {
    const toml::node* node = Find(key);
    if (!node) return fallback;
    if (!node->is_number()) Invalid(file_, key, "must be a number");
    // Any whole number becomes the nearest double (the library gives none
    // beyond ±2^53); the range below refuses those far out.
    const toml::value<std::int64_t>* whole = node->as_integer();
    const double value =
        whole ? static_cast<double>(whole->get()) : node->value<double>().value_or(0.0);
    // Written so that nan fails it too.
    if (!(value >= minimum && value <= maximum)) {
      // The value is quoted as the file spells it: `fill_rate = 1.50` is told that it must lie
      // between 0 and 1, not 1.50.
      Invalid(file_, key,
              "must lie between " + Shown(minimum) + " and " + Shown(maximum) + ", not " +
                  Written(*node, Shown(value)));
    }
    return value;
  }

  // Takes TOML integers only, so `600.0` is refused here though `Number` would accept it. Both
  // bounds are inclusive. Callers cast the result to narrower types, so the range they pass has to
  // fit the target type.
  long long Whole(std::string_view key, long long fallback, long long minimum, long long maximum) {
    const toml::node* node = Find(key);
    if (!node) return fallback;
    if (!node->is_integer()) Invalid(file_, key, "must be a whole number");
    const long long value = node->value<std::int64_t>().value_or(0);
    if (value < minimum || value > maximum) {
      Invalid(file_, key,
              "must lie between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
                  ", not " + Written(*node, std::to_string(value)));
    }
    return value;
  }

  std::string Text(std::string_view key, std::string fallback) {
    const toml::node* node = Find(key);
    if (!node) return fallback;
    if (!node->is_string()) Invalid(file_, key, "must be a text in quotes");
    std::string value = node->value<std::string>().value_or("");
    for (const char ch : value) {
      // Bytes of UTF-8 letters are 0x80 and above. Where plain char is signed they would be
      // negative, fall below the space and be refused as control characters.
      const auto c = static_cast<unsigned char>(ch);
      if (c < ' ' || c == 0x7F) Invalid(file_, key, "must not hold control characters");
    }
    return value;
  }

  // Only the bare words true and false pass; 0, 1 or a quoted "true" are refused.
  bool Flag(std::string_view key, bool fallback) {
    const toml::node* node = Find(key);
    if (!node) return fallback;
    if (!node->is_boolean()) Invalid(file_, key, "must be true or false");
    return node->value<bool>().value_or(fallback);
  }

  const std::vector<std::string>& keys() const { return keys_; }

  // Throws for the first key or section of the file that was never asked
  // for, naming the nearest one the game knows.
  void RefuseUnknown() const { Walk(table_, ""); }

 private:
  // The value's text as the file writes it ("9_223_372_036_854_775_807"),
  // or `fallback` when the file's text does not show it on one line.
  std::string Written(const toml::node& node, std::string fallback) const {
    // A begin line of 0 means the node carries no position in a text. A value spread over several
    // lines is not cut out either.
    const toml::source_region& where = node.source();
    if (where.begin.line == 0 || where.end.line != where.begin.line ||
        where.end.column <= where.begin.column) {
      return fallback;
    }
    std::size_t at = 0;
    for (toml::source_index line = 1; line < where.begin.line && at != std::string_view::npos;
         ++line) {
      at = text_.find('\n', at);
      if (at != std::string_view::npos) ++at;
    }
    if (at == std::string_view::npos) return fallback;
    // Columns count characters from 1, not bytes.
    const auto advance = [&](std::size_t from, toml::source_index characters) {
      // Each round steps over one leading byte and then its continuation bytes (10xxxxxx), so a
      // two-byte "é" counts as one column. Meeting the line end with characters still to go gives
      // npos, and with it the fallback.
      while (from < text_.size() && text_[from] != '\n' && characters > 0) {
        ++from;
        while (from < text_.size() && (static_cast<unsigned char>(text_[from]) & 0xC0) == 0x80) {
          ++from;
        }
        --characters;
      }
      return characters == 0 ? from : std::string_view::npos;
    };
    // In the line `fill_rate = 1.5` the value begins at column 13, so twelve characters are
    // skipped; an end column of 16 then makes it three characters long.
    const std::size_t begin = advance(at, where.begin.column - 1);
    if (begin == std::string_view::npos) return fallback;
    const std::size_t end = advance(begin, where.end.column - where.begin.column);
    if (end == std::string_view::npos) return fallback;
    return engine::OutsideText::ForLog(text_.substr(begin, end - begin));
  }

  // The key is recorded before the lookup, so absent keys count as known too. The dots are
  // followed as a path: "ads.sdk.fill_rate" goes through `ads` and `sdk`. If the file says `ads =
  // 5`, nothing is found below it and the fallback is used; `Walk` refuses the entry afterwards.
  const toml::node* Find(std::string_view key) {
    keys_.emplace_back(key);
    return table_.at_path(key).node();
  }

  // True when a recorded key lies below `path`. "ads.sdk" is a section because of
  // "ads.sdk.fill_rate"; "ads.sd" is not, since a dot must follow the prefix directly.
  bool IsSection(std::string_view path) const {
    return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& key) {
      return key.size() > path.size() && key.starts_with(path) && key[path.size()] == '.';
    });
  }

  // Cuts each key at each of its dots: "ads.sdk.fill_rate" gives "ads" and "ads.sdk". Sections
  // repeat, once for every key below them.
  std::vector<std::string> Sections() const {
    std::vector<std::string> sections;
    for (const std::string& key : keys_) {
      for (std::size_t dot = key.find('.'); dot != std::string::npos;
           dot = key.find('.', dot + 1)) {
        sections.push_back(key.substr(0, dot));
      }
    }
    return sections;
  }

  // Goes down only into known sections; every other entry must be a recorded key or it throws. The
  // order of the tests picks the message: `ads = 5` is told to be a section, an unknown table gets
  // the nearest section name, and an unknown value the nearest key.
  void Walk(const toml::table& table, const std::string& prefix) const {
    for (const auto& [name, node] : table) {
      const std::string path = prefix + std::string(name.str());
      // A quoted name with a dot would look like a known path when joined.
      const bool plain = name.str().find_first_of(".[]") == std::string_view::npos;
      if (node.is_table() && plain && IsSection(path)) {
        Walk(*node.as_table(), path + ".");
        continue;
      }
      // A top-level `"game.platform" = "web"` would otherwise match the recorded key below and
      // pass, although the read, which follows the dots, never saw its value.
      if (!plain) {
        Invalid(file_, path,
                "is a quoted name holding \".\", \"[\" or \"]\": write the section as "
                "[section] and the key inside it");
      }
      if (std::find(keys_.begin(), keys_.end(), path) != keys_.end()) continue;
      if (IsSection(path)) Invalid(file_, path, "must be a section ([" + path + "])");
      if (node.is_table()) {
        Invalid(
            file_, path,
            "is not a settings section; did you mean " + Spelling::Nearest(path, Sections()) + "?");
      }
      Invalid(file_, path,
              "is not a settings key; did you mean " + Spelling::Nearest(path, keys_) + "?");
    }
  }

  // Borrowed, like `text_`: the table and the text must outlive the reader.
  const toml::table& table_;
  std::filesystem::path file_;
  std::string_view text_;
  // Holds keys in the order of the reads, whether or not the file has them.
  std::vector<std::string> keys_;
};

// A mail address kept to a conservative shape: a local part of letters,
// digits and ".", "_", "+", "-", one "@", and a domain of two or more
// labels of letters, digits and inner "-". Nothing a "mailto:" address or a
// mail program could read as more than the address.
bool IsMailAddress(std::string_view text) {
  // The first "@" splits the address. A second one lands in the domain, where the character check
  // refuses it.
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || text.size() > 254) return false;
  const std::string_view local = text.substr(0, at);
  const std::string_view domain = text.substr(at + 1);
  const auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos) {
    return false;
  }
  for (const char c : local) {
    if (!alnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
  }
  std::size_t labels = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = domain.find('.', start);
    // For the last label `dot` is npos, and the huge count makes substr run to the end. An empty
    // domain or one ending in a dot produces an empty label, which fails below.
    const std::string_view label = domain.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (const char c : label) {
      if (!alnum(c) && c != '-') return false;
    }
    ++labels;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return labels >= 2;
}

// An address with `scheme` ("https://"), a host of letters, digits, "." and
// "-" (and a port), then printable characters only: no spaces, no quotes or
// angle brackets, nothing a program handed it could split on.
bool IsWebAddress(std::string_view text, std::string_view scheme) {
  if (!text.starts_with(scheme)) return false;
  const std::string_view rest = text.substr(scheme.size());
  // Without any of these characters `hostEnd` is npos and the whole rest is the host.
  const std::size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, hostEnd);
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':') {
    return false;
  }
  for (const char c : host) {
    // The colon admits a port, as in "example.com:8080". "@" and "[" are not in the set, which
    // rules out a user name before the host and a bracketed IPv6 address.
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == ':';
    if (!fits) return false;
  }
  for (const char ch : rest) {
    const auto c = static_cast<unsigned char>(ch);
    // Letters outside ASCII are refused as well, so they have to be written percent-encoded; "%"
    // itself is allowed.
    if (c <= ' ' || c >= 0x7F ||
        std::string_view("\"'<>\\^`{|}").find(ch) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool IsHttpAddress(std::string_view text) {
  return IsWebAddress(text, "https://") || IsWebAddress(text, "http://");
}

// The game's platform, its files, the logs and the feedback addresses.
void ReadGame(Reader& read, const std::filesystem::path& path, Settings& settings) {
  // The default goes through the same lookup as a written value, so "desktop" must stay a name
  // that `valueNamed` knows.
  const std::string platform = read.Text("game.platform", "desktop");
  if (const auto named = engine::valueNamed<engine::RuntimePlatform>(platform)) {
    settings.engine.platform = *named;
  } else {
    Invalid(path, "game.platform", "must be \"desktop\", \"android\" or \"web\"");
  }
  // Empty stands for "not set" in these four. The Resolved methods then choose a place for the
  // save file, the levels and the event log, while an empty `logFile` leaves the run without a log
  // file.
  settings.saveFile = read.Text("game.save_file", "");
  settings.levelsDir = read.Text("game.levels_dir", "");
  settings.logFile = read.Text("log.file", "");
  settings.eventLog = read.Text("log.analytics_events", "");
  // The default is checked just like a written value. A default that failed would make every file
  // without this key unloadable, and `Keys` would throw too; the store page and the ad unit work
  // the same way.
  settings.feedback.supportMail = read.Text("feedback.support_mail", settings.feedback.supportMail);
  if (!IsMailAddress(settings.feedback.supportMail)) {
    Invalid(path, "feedback.support_mail",
            "must be a mail address such as \"support@example.com\" (one \"@\", no spaces); it "
            "is \"" +
                settings.feedback.supportMail + "\"");
  }
  settings.feedback.storePage = read.Text("feedback.store_page", settings.feedback.storePage);
  if (!IsWebAddress(settings.feedback.storePage, "https://")) {
    Invalid(path, "feedback.store_page",
            "must be an https:// address with a host, no spaces or quotes; it is \"" +
                settings.feedback.storePage + "\"");
  }
}

void ReadEngine(Reader& read, engine::EngineConfig& config) {
  // The floor of 0.001 keeps zero and negative steps out; it allows at most 1000 frames per
  // simulated second.
  config.frameSeconds = read.Number("engine.frame_seconds", config.frameSeconds, 0.001, 1.0);
  config.physicsStepSeconds =
      read.Number("engine.physics_step_seconds", config.physicsStepSeconds, 0.001, 1.0);
  config.asyncLoadFrames =
      static_cast<int>(read.Whole("engine.async_load_frames", config.asyncLoadFrames, 1, 600));
  // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing: 4294967296 is
  // refused instead of wrapping to 0.
  config.randomSeed = static_cast<std::uint32_t>(
      read.Whole("engine.random_seed", config.randomSeed, 0, 4294967295LL));
}

// The caller-ID SDK's simulated answers.
void ReadCallerId(Reader& read, const std::filesystem::path& path, Settings::CallerId& callerId) {
  callerId.clientConfig = read.Text("callerid.client_config", "");
  const long long setupResult = read.Whole("callerid.setup_result", callerId.setupResult, -2, 0);
  if (setupResult != -1 && setupResult != 0 && setupResult != -2) {
    Invalid(path, "callerid.setup_result", "must be -1 (finished), 0 (left) or -2 (failed)");
  }
  callerId.setupResult = static_cast<int>(setupResult);
  callerId.answerDelaySeconds =
      read.Number("callerid.answer_delay_seconds", callerId.answerDelaySeconds, 0.0, 60.0);
  callerId.unregisterSucceeds =
      read.Flag("callerid.unregister_succeeds", callerId.unregisterSucceeds);
  callerId.consentSucceeds = read.Flag("callerid.consent_succeeds", callerId.consentSucceeds);
  callerId.gdprCountry = read.Flag("callerid.gdpr_country", callerId.gdprCountry);
  callerId.loggedInToGoogle = read.Flag("callerid.logged_in_to_google", callerId.loggedInToGoogle);
}

// The ad unit, the web services that place the device, and the simulated
// ads SDK.
void ReadAds(Reader& read, const std::filesystem::path& path, Settings::Ads& ads) {
  ads.adUnitId = read.Text("ads.ad_unit_id", ads.adUnitId);
  if (!GoogleMobAds::IsAdUnitId(ads.adUnitId)) {
    Invalid(path, "ads.ad_unit_id",
            "must be \"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits, such as "
            "\"ca-app-pub-0123456789012345/0123456789\"; it is \"" +
                ads.adUnitId + "\"");
  }
  // Empty is a valid choice for this address and the next: `GameRunner` then fills in the address
  // of a simulated service.
  ads.publicIpEchoUrl = read.Text("ads.public_ip_echo_url", "");
  if (!ads.publicIpEchoUrl.empty() && !IsHttpAddress(ads.publicIpEchoUrl)) {
    Invalid(path, "ads.public_ip_echo_url", "must be empty or an http:// or https:// address");
  }
  ads.geolocationBaseUrl = read.Text("ads.geolocation_base_url", "");
  if (!ads.geolocationBaseUrl.empty() &&
      (!IsHttpAddress(ads.geolocationBaseUrl) || !ads.geolocationBaseUrl.ends_with("/"))) {
    Invalid(path, "ads.geolocation_base_url",
            "must be empty or an http:// or https:// address ending in \"/\"");
  }
  ads.simulatedPublicIp = read.Text("ads.simulated_public_ip", ads.simulatedPublicIp);
  ads.simulatedCountryName = read.Text("ads.simulated_country_name", ads.simulatedCountryName);
  ads.simulatedCountryCode = read.Text("ads.simulated_country_code", ads.simulatedCountryCode);
  ads.httpConnectTimeoutSeconds =
      read.Number("ads.http_connect_timeout_seconds", ads.httpConnectTimeoutSeconds, 0.1, 120.0);
  ads.httpTimeoutSeconds =
      read.Number("ads.http_timeout_seconds", ads.httpTimeoutSeconds, 0.1, 600.0);
  // The simulated delays may be 0, unlike the two timeouts above.
  ads.initDelaySeconds = read.Number("ads.sdk.init_delay_seconds", ads.initDelaySeconds, 0.0, 60.0);
  ads.loadLatencySeconds =
      read.Number("ads.sdk.load_latency_seconds", ads.loadLatencySeconds, 0.0, 60.0);
  ads.fillRate = read.Number("ads.sdk.fill_rate", ads.fillRate, 0.0, 1.0);
  ads.consentDelaySeconds =
      read.Number("ads.sdk.consent_delay_seconds", ads.consentDelaySeconds, 0.0, 60.0);
  ads.showSeconds = read.Number("ads.sdk.show_seconds", ads.showSeconds, 0.0, 600.0);
  // The flag is turned into its word for the fallback and back again below, so an absent key
  // leaves `showInGameTime` as it was.
  const std::string showClock =
      read.Text("ads.sdk.show_clock", ads.showInGameTime ? "game" : "real");
  if (showClock != "game" && showClock != "real") {
    Invalid(path, "ads.sdk.show_clock", "must be \"game\" or \"real\"");
  }
  ads.showInGameTime = showClock == "game";
  ads.adaptersReady = read.Flag("ads.sdk.adapters_ready", ads.adaptersReady);
  ads.consentInfoUpdateSucceeds =
      read.Flag("ads.sdk.consent_info_update_succeeds", ads.consentInfoUpdateSucceeds);
  ads.consentFormRequired = read.Flag("ads.sdk.consent_form_required", ads.consentFormRequired);
  ads.consentFormSucceeds = read.Flag("ads.sdk.consent_form_succeeds", ads.consentFormSucceeds);
  ads.canRequestAds = read.Flag("ads.sdk.can_request_ads", ads.canRequestAds);
  ads.privacyFormSucceeds = read.Flag("ads.sdk.privacy_form_succeeds", ads.privacyFormSucceeds);
}

// Every key has to be read here whatever the other values are. A read skipped under some condition
// would leave its key out of `Keys`, and a file holding it would be refused as unknown. The order
// of the calls is the order of `Keys`, and it decides which of several bad values is reported.
Settings ReadAll(Reader& read, const std::filesystem::path& path) {
  Settings settings;
  ReadGame(read, path, settings);
  ReadEngine(read, settings.engine);
  ReadCallerId(read, path, settings.callerId);
  ReadAds(read, path, settings.ads);
  settings.anr.timeoutSeconds =
      read.Number("anr.timeout_seconds", settings.anr.timeoutSeconds, 0.05, 600.0);
  return settings;
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& path) {
  std::error_code error;
  // The overload with an error code does not throw, so a path that cannot be looked up ends in one
  // of the messages below rather than in a filesystem_error.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    throw std::runtime_error("settings file " + path.string() + ": no such file");
  }
  // On some platforms opening a folder as a stream succeeds and only reading fails, so folders are
  // ruled out beforehand.
  if (std::filesystem::is_directory(status)) {
    throw std::runtime_error("settings file " + path.string() + ": is a folder, not a file");
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // The test is on `in`, not on `text`. An empty file makes the insertion set the fail bit of
  // `text`, yet it is a valid settings file that takes every default.
  if (!in || in.bad()) {
    throw std::runtime_error("settings file " + path.string() + ": cannot be read");
  }
  return Parse(text.str(), path);
}

// No file is opened here; `path` only names the source in messages.
Settings Settings::Parse(std::string_view text, const std::filesystem::path& path) {
  toml::table table;
  try {
    table = toml::parse(text, path.string());
  } catch (const toml::parse_error& error) {
    throw std::runtime_error("settings file " + path.string() + " line " +
                             std::to_string(error.source().begin.line) + ": " +
                             std::string(error.description()));
  }
  Reader read(table, path, text);
  Settings settings = ReadAll(read, path);
  // Has to follow `ReadAll`, since before it no key is recorded and each entry would look unknown.
  // A bad value is thus reported ahead of a misspelt key.
  read.RefuseUnknown();
  return settings;
}

const std::vector<std::string>& Settings::Keys() {
  // Built on the first call and kept. With an empty table each read returns its default, so only
  // the recorded keys matter and the settings are dropped.
  static const std::vector<std::string> keys = [] {
    const toml::table empty;
    Reader read(empty, "");
    ReadAll(read, "");
    return read.keys();
  }();
  return keys;
}

std::string Settings::NearestKey(std::string_view name) {
  return Spelling::Nearest(name, Keys());
}

std::filesystem::path Settings::ResolvedLevelsDir() const {
  return levelsDir.empty() ? LevelLayouts::Folder() : levelsDir;
}

std::filesystem::path Settings::ResolvedCallerIdConfig() const {
  if (!callerId.clientConfig.empty()) return callerId.clientConfig;
  // The folder comes from a macro, so it is fixed when the game is compiled.
  return std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "callerid_client.json";
}

// The first place that applies wins: the configured path, XDG_DATA_HOME, HOME, then the working
// directory. With only HOME=/home/player set, the result is
// /home/player/.local/share/stagestrike/player.db. A variable that is set but empty counts as
// unset. This only works out the path and creates no folder.
std::filesystem::path Settings::ResolvedSaveFile() const {
  if (!saveFile.empty()) return saveFile;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return std::filesystem::path(data) / "stagestrike" / "player.db";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "stagestrike" / "player.db";
  }
  return std::filesystem::path("stagestrike-player.db");
}

std::filesystem::path Settings::ResolvedEventLog() const {
  if (!eventLog.empty()) return eventLog;
  // The log sits beside the save file. When that is the bare "stagestrike-player.db", the parent
  // path is empty and the log lands in the working directory too.
  return ResolvedSaveFile().parent_path() / "events.jsonl";
}

// Looks at the disk, which `Load` and `Parse` do not do for these paths, so a caller who wants
// them checked has to call this as well. `file` is the settings file to name in the message.
void Settings::CheckPaths(const std::filesystem::path& file) const {
  if (!levelsDir.empty()) {
    try {
      LevelLayouts::CheckFolder(levelsDir);
    } catch (const std::exception& error) {
      Invalid(file, "game.levels_dir", std::string("cannot be used: ") + error.what());
    }
  }
  if (const std::string problem = SaveFileProblem(saveFile); !problem.empty()) {
    Invalid(file, "game.save_file", "names " + saveFile.string() + ", which " + problem);
  }
}

// Returns the tail of a sentence, made to follow "which", or "" when there is nothing to report.
// An empty path and a file that does not exist yet both count as fine.
std::string Settings::SaveFileProblem(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (path.empty() || !std::filesystem::exists(status)) return "";
  if (std::filesystem::is_directory(status)) {
    return "is a folder, not a file; name the save file itself (made when missing), such as " +
           (path / "player.db").string();
  }
  // Catches devices, sockets and the like. The status follows symbolic links, so a link to a
  // regular file passes.
  if (!std::filesystem::is_regular_file(status)) return "is not a file";
  return "";
}

// The form of both addresses is checked in `ReadGame`, not here; a `Settings` filled in by code
// has to bring valid ones.
void Settings::ApplyFeedback() const {
  RateUsButtons::SetSupportMail(feedback.supportMail);
  RateUsButtons::SetStorePage(feedback.storePage);
}

}  // namespace game
