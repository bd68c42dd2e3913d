// Shrinks a failing list of steps by delta debugging: it first keeps the
// shortest tail of 1, 2, 4 ... steps that still fails, then drops chunks of
// steps, halving the chunk size down to single steps, and keeps every
// removal after which the failure still happens. The effort is bounded by a
// number of tries, so the result is the same for the same input. Stateless
// apart from one shrink's own bookkeeping; any thread the test allows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

class ScriptShrinker {
 public:
  ScriptShrinker() = delete;

  // True when the steps still fail the way the original did.
  using StillFails = std::function<bool(const std::vector<std::string>& steps)>;
  // Told after each try: how many tries so far and the shortest failing
  // length so far.
  using Progress = std::function<void(int tries, std::size_t length)>;

  struct Result {
    std::vector<std::string> steps;  // the shortest failing steps found
    int tries = 0;                   // calls of the test
    bool budgetSpent = false;        // stopped by the bound, not by reaching a minimum
  };

  // `steps` must fail; at most `maxTries` calls of `stillFails`.
  static Result Shrink(std::vector<std::string> steps, const StillFails& stillFails, int maxTries,
                       const Progress& progress = {});
};

}  // namespace game
