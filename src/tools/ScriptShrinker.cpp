#include "tools/ScriptShrinker.h"

#include <algorithm>

namespace game {

ScriptShrinker::Result ScriptShrinker::Shrink(std::vector<std::string> steps,
                                              const StillFails& stillFails, int maxTries,
                                              const Progress& progress) {
  Result result;
  // First the shortest tail that still fails, trying tails of 1, 2, 4 ...
  // steps: a fault often needs only the last few steps, and chunks of the
  // halving below need not fall on the place where the needed ones begin.
  for (std::size_t tail = 1; tail < steps.size() && result.tries < maxTries; tail *= 2) {
    std::vector<std::string> last(steps.end() - static_cast<long>(tail), steps.end());
    ++result.tries;
    const bool fails = stillFails(last);
    if (fails) steps = std::move(last);
    if (progress) progress(result.tries, steps.size());
    if (fails) break;
  }
  std::size_t parts = 2;
  while (steps.size() >= 2) {
    const std::size_t chunk = (steps.size() + parts - 1) / parts;
    bool removed = false;
    for (std::size_t start = 0; start < steps.size(); start += chunk) {
      if (result.tries >= maxTries) {
        result.budgetSpent = true;
        result.steps = std::move(steps);
        return result;
      }
      std::vector<std::string> without;
      without.reserve(steps.size());
      without.insert(without.end(), steps.begin(), steps.begin() + static_cast<long>(start));
      const std::size_t end = std::min(steps.size(), start + chunk);
      without.insert(without.end(), steps.begin() + static_cast<long>(end), steps.end());
      ++result.tries;
      const bool fails = stillFails(without);
      if (fails) {
        steps = std::move(without);
        removed = true;
      }
      if (progress) progress(result.tries, steps.size());
      if (fails) break;
    }
    if (removed) {
      // Coarser again, but never coarser than halves.
      parts = std::max<std::size_t>(parts - 1, 2);
      continue;
    }
    if (chunk == 1) break;  // no single step can go: a minimum
    parts = std::min(parts * 2, steps.size());
  }
  // One step left: it may be that even none is needed.
  if (steps.size() == 1 && result.tries < maxTries) {
    ++result.tries;
    if (stillFails({})) steps.clear();
    if (progress) progress(result.tries, steps.size());
  }
  result.steps = std::move(steps);
  return result;
}

}  // namespace game
