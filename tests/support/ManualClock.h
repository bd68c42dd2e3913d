// A steady clock moved only by the test, for what reads the time through a
// function (the supervisor's watchdog): how long something lasted is what
// the test says, however fast or slow the machine runs. Copies share the
// time; safe to read from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace testing_support {

class ManualClock {
 public:
  using Clock = std::chrono::steady_clock;

  std::function<Clock::time_point()> now() const {
    return [ticks = ticks_] { return Clock::time_point(ticks->load()); };
  }
  // Moves the time on; only the test's thread does.
  void advance(Clock::duration by) { ticks_->store(ticks_->load() + by); }

 private:
  std::shared_ptr<std::atomic<Clock::duration>> ticks_ =
      std::make_shared<std::atomic<Clock::duration>>(Clock::duration::zero());
};

}  // namespace testing_support
