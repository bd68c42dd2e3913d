/*
 * Ranks candidate names by edit distance: `Nearest` calls `Distance` for each candidate and keeps
 * the smallest result. Comparison is by byte and case-sensitive.
 */
#include "game/Spelling.h"

#include <algorithm>
#include <limits>

namespace game {

std::size_t Spelling::Distance(std::string_view a, std::string_view b) {
  // One row of the edit table is enough: `row[j]` holds the cost of turning the part of `a` read
  // so far into the first j characters of `b`.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Spelling::Nearest(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
  for (const std::string& candidate : candidates) {
    const std::size_t distance = Distance(name, candidate);
    // Strictly less, so the earlier candidate wins a tie.
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace game
