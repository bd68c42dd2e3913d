/*
 * Turns the query's text into a `Request` in one pass, then checks the keys against each other.
 * `Parse` cuts the text into parts, decodes key and value, and hands them to `Take`, which checks
 * the value and fills in the request. Rules on which keys go together wait until the loop is over,
 * so the order of the keys does not matter. Refusals go through `Refuse`, which throws with the
 * key in its message.
 */
#include "web/PageQuery.h"

#include <charconv>
#include <limits>
#include <set>
#include <stdexcept>

#include "client/WorldLayers.h"
#include "tools/GameDemo.h"

namespace web {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Being [[noreturn]], it lets `Level` end on a call to it without a return value.
[[noreturn]] void Refuse(std::string_view key, const std::string& why) {
  throw std::invalid_argument("the page's query: '" + std::string(key) + "' " + why);
}

std::uint32_t Seed(const std::string& value) {
  std::uint64_t seed = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, seed);
  // Parsing into 64 bits lets 4294967296 be read and then refused by the range test. The end test
  // refuses "12x", and "-1" fails because an unsigned parse takes no minus sign.
  if (value.empty() || ec != std::errc() || ptr != end ||
      seed > std::numeric_limits<std::uint32_t>::max()) {
    Refuse("seed", "takes a whole number from 0 to 4294967295, not '" + value + "'");
  }
  return static_cast<std::uint32_t>(seed);
}

// The match is exact, case included: "level3" is refused.
game::Levels Level(const std::string& value) {
  for (const game::Levels level : game::kAllLevels) {
    if (game::LevelName(level) == value) return level;
  }
  Refuse("bench", "names a level, Level1 to Level" + std::to_string(game::kLevelCount) + ", not '" +
                      value + "'");
}

// One key and its value into `request`.
void Take(PageQuery::Request& request, const std::string& key, const std::string& value,
          bool hasValue) {
  if (key == "demo") {
    // Both `demo` and `demo=` pass; `demo=1` does not.
    if (hasValue && !value.empty()) Refuse(key, "takes no value, not '" + value + "'");
    request.run = PageQuery::Run::Demo;
  } else if (key == "levels") {
    const auto range = game::GameDemo::ParseLevels(value);
    if (!range) {
      Refuse(key, "takes A-B (or A) with 1 <= A <= B <= " + std::to_string(game::kLevelCount) +
                      ", not '" + value + "'");
    }
    request.firstLevel = range->first;
    request.lastLevel = range->second;
  } else if (key == "seed") {
    request.seed = Seed(value);
  } else if (key == "bench") {
    request.bench = Level(value);
    request.run = PageQuery::Run::Bench;
  } else if (key == "view") {
    try {
      client::WorldLayers::check(value);
    } catch (const std::invalid_argument&) {
      Refuse(key, "takes " + client::WorldLayers::names() + ", not '" + value + "'");
    }
    request.view = value;
  } else if (key.find('.') != std::string::npos) {
    // The value is not checked here; `PageSettings::Write` does that when it applies the key.
    request.settings.emplace_back(key, value);
  } else {
    Refuse(key,
           "is not a key of the page: it takes demo, levels, seed, bench, view and settings "
           "keys with a dot, such as ads.sdk.fill_rate");
  }
}

}  // namespace

std::string PageQuery::Decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] != '%') {
      decoded += text[i];
    } else {
      // This one bound covers both digits, since the second is read only if the first was good.
      // "%41" gives 4 * 16 + 1 = 65, the letter A; "%4" at the end is refused.
      const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
      if (low < 0) {
        throw std::invalid_argument("'%' must be followed by two hexadecimal digits in '" +
                                    std::string(text) + "'");
      }
      decoded += static_cast<char>(high * 16 + low);
      // Skips the two digits; the loop's own step skips the "%".
      i += 2;
    }
  }
  return decoded;
}

PageQuery::Request PageQuery::Parse(std::string_view query) {
  if (query.starts_with('?')) query.remove_prefix(1);
  Request request;
  std::set<std::string> seen;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    // Only the first "=" splits, so a value may hold more of them. Splitting comes before
    // decoding, so "%26" and "%3D" stay data and do not act as separators.
    const std::size_t equals = part.find('=');
    std::string key;
    std::string value;
    try {
      key = Decode(part.substr(0, equals));
      if (equals != std::string_view::npos) value = Decode(part.substr(equals + 1));
    } catch (const std::invalid_argument& error) {
      Refuse(part.substr(0, equals), error.what());
    }
    if (key.empty()) Refuse(part, "has no key");
    // Compares decoded keys, so `s%65ed` counts as a second `seed`.
    if (!seen.insert(key).second) Refuse(key, "is given twice");
    Take(request, key, value, equals != std::string_view::npos);
  }
  const bool demo = seen.contains("demo");
  // Without this, whichever of the two came last would decide the run.
  if (demo && seen.contains("bench")) Refuse("bench", "cannot go with demo");
  if (seen.contains("levels") && !demo) Refuse("levels", "goes with demo only");
  if (seen.contains("seed") && request.run == Run::Game) {
    Refuse("seed", "goes with demo or bench only");
  }
  if (demo && seen.contains("view"))
    Refuse("view", "does not go with demo: the demo draws nothing");
  return request;
}

}  // namespace web
