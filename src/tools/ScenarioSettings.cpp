/*
 * Collects the settings values a script chooses and writes them, over a base file, as the TOML
 * file for the run. The shipped settings, parsed once, decide which keys exist and what type each
 * takes. `Set` checks a value against them, then writes all the settings to a probe file and loads
 * it with the game's own reader, taking the value back if the load fails. Overrides are applied in
 * the order given, so the last one for a key wins.
 */
#include "tools/ScenarioSettings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "game/Settings.h"
#include "platform/engine/DoubleFromChars.h"

namespace game {

namespace {

std::filesystem::path ShippedSettings() {
  return std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml";
}

// Kept after the first call, so the views that `Set` and `Write` take into it stay valid.
const toml::table& ShippedTable() {
  static const toml::table table = toml::parse_file(ShippedSettings().string());
  return table;
}

// Puts `value` at the dotted `key` of `table`, making the tables on the way.
template <typename Value>
void Assign(toml::table& table, std::string_view key, Value&& value) {
  // For "a.b" it steps into table `a` and puts the value at "b". If `a` is missing, or is
  // something other than a table, a new table takes its place.
  toml::table* at = &table;
  while (true) {
    const std::size_t dot = key.find('.');
    if (dot == std::string_view::npos) break;
    const std::string part(key.substr(0, dot));
    toml::table* inner = at->get_as<toml::table>(part);
    if (!inner) {
      at->insert_or_assign(part, toml::table{});
      inner = at->get_as<toml::table>(part);
    }
    at = inner;
    key.remove_prefix(dot + 1);
  }
  at->insert_or_assign(std::string(key), std::forward<Value>(value));
}

}  // namespace

ScenarioSettings::ScenarioSettings(std::filesystem::path base) : base_(std::move(base)) {}

std::string ScenarioSettings::Set(int line, std::string key, ScenarioScript::Word value,
                                  const std::filesystem::path& probe) {
  const toml::node_view<const toml::node> shipped = ShippedTable().at_path(key);
  // A section's name finds a table, which is no value to set, so it is refused like an unknown
  // key.
  if (!shipped || shipped.is_table()) {
    return "'" + key + "' is not a settings key; did you mean " + Settings::NearestKey(key) + "?";
  }
  const std::string& text = value.text;
  if (shipped.is_boolean() && text != "true" && text != "false") {
    return "'" + key + "' takes true or false, not '" + text + "'";
  }
  double number = 0.0;
  if (shipped.is_number()) {
    const auto [ptr, ec] = engine::doubleFromChars(text.data(), text.data() + text.size(), number);
    if (value.quoted || ec != std::errc() || ptr != text.data() + text.size() ||
        !std::isfinite(number)) {
      return "'" + key + "' takes a number, not '" + text + "'";
    }
  }
  // `text` refers into `value`, which is moved away here, so neither it nor `key` may be read
  // below.
  overrides_.push_back({line, std::move(key), std::move(value), number});
  // The settings must still load: the value is checked here, on its own line.
  Write(probe);
  try {
    Settings::Load(probe);
  } catch (const std::exception& error) {
    overrides_.pop_back();
    std::string message = error.what();
    // Keeps the message from its first single quote on, or whole when it has none.
    const std::size_t quote = message.find('\'');
    return quote == std::string::npos ? message : message.substr(quote);
  }
  return "";
}

bool ScenarioSettings::Chosen(std::string_view key) const {
  return std::any_of(overrides_.begin(), overrides_.end(),
                     [&](const Override& o) { return o.key == key; });
}

void ScenarioSettings::Forget(std::string_view key) {
  // Removes every override of the key, since setting it twice leaves two entries.
  std::erase_if(overrides_, [&](const Override& o) { return o.key == key; });
}

void ScenarioSettings::Write(const std::filesystem::path& path) const {
  toml::table table;
  if (!base_.empty()) {
    // Read the way the game reads it, so a missing file or a bad key stops here.
    Settings::Load(base_);
    table = toml::parse_file(base_.string());
  }
  for (const Override& o : overrides_) {
    const toml::node_view<const toml::node> shipped = ShippedTable().at_path(o.key);
    if (shipped.is_boolean()) {
      Assign(table, o.key, o.value.text == "true");
    } else if (shipped.is_integer() && o.value.text.find_first_of(".eE") == std::string::npos) {
      // For a whole-number key "3" is written as 3, while "3.0" or "3e1" goes to the next branch
      // and is written as a float, so the loader judges it instead of it being cut here.
      Assign(table, o.key, static_cast<std::int64_t>(o.number));
    } else if (shipped.is_number()) {
      Assign(table, o.key, o.number);
    } else {
      Assign(table, o.key, o.value.text);
    }
  }
  std::ofstream out(path, std::ios::trunc);
  out << table << "\n";
  if (!out) throw std::runtime_error("cannot write the run's settings to " + path.string());
}

}  // namespace game
