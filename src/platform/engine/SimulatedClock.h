// The clock the simulated SDKs and the web-service doubles keep in headless
// runs: it stands still between frames and moves with the frames (the
// engine's unscaled time), never with the wall clock, so every answer due
// after some delay reaches the game at the same frame in every run.
//
// Participants (the SDK threads in stepped mode, the HTTP client) join with
// a settle function. `advanceTo` (the engine calls it at the start of every
// frame, before posted work runs) moves the clock, then settles: it calls
// every participant's function with the new time, over and over, until a
// whole pass ran nothing (work that starts more work at the same moment runs
// in the same settle). A settle function runs the participant's work due by
// then and waits for it to finish; it returns whether anything ran.
//
// Threads. `now` may be read from any thread (SDK threads post with it);
// `join`, `leave`, `advanceTo` and `settle` from any thread but never from a
// settle function or the work it waits for.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace engine {

class SimulatedClock {
 public:
  using Duration = std::chrono::nanoseconds;
  using Settle = std::function<bool(Duration now)>;

  // Passes of a settle after which work still starting more work at the same
  // moment is taken for a loop: the settle stops there and logs an error.
  static constexpr int kMaxPasses = 10000;

  SimulatedClock() = default;
  SimulatedClock(const SimulatedClock&) = delete;
  SimulatedClock& operator=(const SimulatedClock&) = delete;

  // Simulated time since the run started.
  Duration now() const { return Duration(now_.load()); }
  double seconds() const { return std::chrono::duration<double>(now()).count(); }
  static Duration fromSeconds(double seconds);

  // A participant's settle function; the token given back leaves again.
  std::uint64_t join(Settle settle);
  void leave(std::uint64_t token);

  // Moves the clock to `seconds` (it never goes back), then settles.
  void advanceTo(double seconds);
  // Runs what is due by now, to a fixed point. Returns the passes that ran
  // something.
  int settle();

 private:
  std::atomic<Duration::rep> now_{0};
  // Held through a whole settle: joining and leaving wait for its end.
  std::mutex mutex_;
  std::map<std::uint64_t, Settle> participants_;
  std::uint64_t joined_ = 0;
};

}  // namespace engine
