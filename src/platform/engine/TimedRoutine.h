// `TimedRoutine`: a step sequence written as a C++20 coroutine, started by a
// component and resumed by the host once per frame, after the frame hooks.
//
//   TimedRoutine LevelFinish() {
//     co_await WaitSeconds{2.0};   // scaled game time
//     ShowPanel();
//   }
//   startRoutine(LevelFinish());
//
// A step may wait `WaitSeconds` (game time), `WaitRealSeconds` (unscaled
// time), `WaitUntil` (a condition, e.g. an asynchronous operation being done,
// tested once per frame) or `NextFrame`. A wait of N seconds ends at the first
// resumption at which at least N seconds have passed. The routine ends after
// its last step, or early when its owner is destroyed or its object stops
// being active; its frame is then freed. An error thrown by a step ends the
// routine and is logged by the host's boundary (for the first step, it reaches
// the caller of `startRoutine`). Frames are recycled (RoutineFramePool).
// Main thread only.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

#include "platform/engine/Coroutine.h"
#include "platform/engine/RoutineFramePool.h"
#include "platform/engine/RoutineId.h"

namespace engine {

struct WaitSeconds {
  double seconds = 0.0;
};
struct WaitRealSeconds {
  double seconds = 0.0;
};
struct WaitUntil {
  std::function<bool()> done;
};
struct NextFrame {};

using RoutineWait = std::variant<NextFrame, WaitSeconds, WaitRealSeconds, WaitUntil>;

class TimedRoutine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    // Frames come from a recycling pool: starting a routine allocates
    // nothing once the pool is warm.
    static void* operator new(std::size_t size) { return RoutineFramePool::allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFramePool::release(frame, size);
    }

    TimedRoutine get_return_object() {
      return TimedRoutine(engine::coroutine_handle<promise_type>::from_promise(*this));
    }
    engine::suspend_always initial_suspend() noexcept { return {}; }
    engine::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <typename W>
    requires(std::is_constructible_v<RoutineWait, W>) engine::suspend_always await_transform(W w)
    noexcept {
      wait = std::move(w);
      return {};
    }
  };
  using Handle = engine::coroutine_handle<promise_type>;

  TimedRoutine() = default;
  TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  TimedRoutine& operator=(TimedRoutine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  TimedRoutine(const TimedRoutine&) = delete;
  TimedRoutine& operator=(const TimedRoutine&) = delete;
  ~TimedRoutine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Runs the routine to its next wait. Rethrows an error raised by the step
  // (the routine is then done).
  void resume() {
    if (done()) return;
    handle_.resume();
    if (handle_.promise().error) {
      auto error = std::exchange(handle_.promise().error, nullptr);
      reset();
      std::rethrow_exception(error);
    }
  }

  // What the routine waits for since its last step.
  const RoutineWait& wait() const { return handle_.promise().wait; }

  void reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }

 private:
  explicit TimedRoutine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace engine
