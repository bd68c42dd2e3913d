// The nearest known name to a misspelt one, for the "did you mean ...?" of
// the settings' unknown keys and the command line's unknown commands.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Spelling {
 public:
  // Edits (insertions, deletions, changes) that turn `a` into `b`.
  static std::size_t Distance(std::string_view a, std::string_view b);
  // The first of `candidates` nearest to `name`; "" when there are none.
  static std::string Nearest(std::string_view name, const std::vector<std::string>& candidates);
};

}  // namespace game
