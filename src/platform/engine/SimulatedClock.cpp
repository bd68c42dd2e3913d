#include "platform/engine/SimulatedClock.h"

#include <cmath>
#include <utility>

#include "platform/engine/Log.h"

namespace engine {

SimulatedClock::Duration SimulatedClock::fromSeconds(double seconds) {
  // Whole nanoseconds: the frames' sum of 1/60 s lands on the same count
  // as the delay it is compared with.
  return Duration(static_cast<Duration::rep>(std::llround(seconds * 1e9)));
}

std::uint64_t SimulatedClock::join(Settle settle) {
  std::lock_guard lock(mutex_);
  const std::uint64_t token = ++joined_;
  participants_.emplace(token, std::move(settle));
  return token;
}

void SimulatedClock::leave(std::uint64_t token) {
  std::lock_guard lock(mutex_);
  participants_.erase(token);
}

void SimulatedClock::advanceTo(double seconds) {
  const Duration::rep target = fromSeconds(seconds).count();
  Duration::rep current = now_.load();
  while (target > current && !now_.compare_exchange_weak(current, target)) {
  }
  settle();
}

int SimulatedClock::settle() {
  std::lock_guard lock(mutex_);
  int busy = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool ran = false;
    for (auto& [token, settleOne] : participants_) {
      (void)token;
      // Every participant gets its turn in each pass, whatever the others did.
      ran = settleOne(now()) || ran;
    }
    if (!ran) return busy;
    ++busy;
  }
  Log::error(
      "the simulated clock: work kept starting more work at the same moment; settle cut off");
  return busy;
}

}  // namespace engine
