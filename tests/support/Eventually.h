// Waiting in a test for what another thread does: a condition polled until
// it holds. The bound only ends a hang; it is far longer than any machine,
// however loaded or slowed by a sanitizer, needs for what the tests wait on,
// so no verdict depends on the machine's pace.
#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::seconds kHangBound{30};

// Polls `condition` until it holds or `bound` passes; returns its last value.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds bound = kHangBound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support
