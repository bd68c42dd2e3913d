// The settings a scenario script builds before `boot`: the settings file the
// run starts from (every default when there is none), with the values its
// set-up lines give laid over it. Each value is checked on its own line: a
// key of the shipped settings, a value of that key's kind, and settings
// that still load with it. Written as a TOML file for the boot. Lives as
// long as its runner; main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ScenarioScript.h"

namespace game {

class ScenarioSettings {
 public:
  // `base`: the settings file the values are laid over; none when empty.
  explicit ScenarioSettings(std::filesystem::path base);

  // Sets `key` to `value` (from script line `line`); "" when the settings
  // take it, else why not, and nothing is set. The settings are checked
  // with it through the file `probe`.
  std::string Set(int line, std::string key, ScenarioScript::Word value,
                  const std::filesystem::path& probe);
  // Whether a line set `key`; and forgetting what the lines set it to.
  bool Chosen(std::string_view key) const;
  void Forget(std::string_view key);
  // Writes the base settings with every value set to `path`.
  void Write(const std::filesystem::path& path) const;

 private:
  struct Override {
    int line = 0;
    std::string key;
    ScenarioScript::Word value;
    double number = 0.0;  // the value of a key that takes a number
  };

  std::filesystem::path base_;
  std::vector<Override> overrides_;
};

}  // namespace game
