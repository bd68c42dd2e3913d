// An SDK's own thread: a queue of tasks, each due at a moment, run one at a
// time in the order they fall due (tasks due at the same moment in the order
// they were posted). A task that throws is logged at error level and the
// next one runs, as an uncaught exception on a Java worker thread would be
// reported.
//
// Two clocks. Without a simulated clock the moments are real time and the
// thread runs each task as soon as it is due. With one (headless runs) the
// worker is stepped: the moments are the simulated clock's, and the thread
// holds every task, even one posted without a delay, until the clock settles
// (at a frame boundary); the settle releases the tasks due by then, in due
// order, and waits until they and the tasks they post for that moment have
// run. Between settles nothing runs, so the game reading the SDK's state
// right after asking it for a change still sees the state before.
//
// Main-thread mode (the browser build's, which has no threads): no thread;
// the tasks run on the main thread at the moments they are due, in the same
// order the thread would run them. Stepped, the clock's settle runs them
// (and what they post for that moment) before it returns; in real time, the
// engine's frame runs the tasks due by then at its start (MainThreadTasks).
//
// Lives as long as its owner; `stop` (or the destructor) drops the tasks not
// yet run, waits for the one running and joins the thread. Every member may
// be called from any thread (main-thread mode: from the main thread); `stop`
// and the destructor not from a task.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/engine/WorkerMode.h"

namespace engine {
class SimulatedClock;
}

namespace javaside {

class SdkWorker {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  using Mode = engine::WorkerMode;

  // `name` starts the log line of a failed task. A null `clock` means real
  // time.
  explicit SdkWorker(std::string name, std::shared_ptr<engine::SimulatedClock> clock = nullptr,
                     Mode mode = engine::DefaultWorkerMode());
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Runs `task` on the worker thread once `delay` has passed (on the
  // worker's clock). After `stop` the task is dropped.
  void post(Task task, Clock::duration delay = Clock::duration::zero());
  // Real time: true once no task is queued or running; false when `timeout`
  // passes first. Stepped: waits (at most `timeout`) only for a settle under
  // way, then tells whether no task is held.
  bool waitForIdle(std::chrono::milliseconds timeout);
  bool stepped() const { return clock_ != nullptr; }
  // The worker's clock now: real time, or the simulated time as a moment.
  Clock::time_point now() const;
  std::thread::id threadId() const { return threadId_; }
  Mode mode() const { return mode_; }
  void stop();

 private:
  void run();
  // Main-thread mode: runs the tasks due by `until` (no moment: by the time
  // each is looked at, in real time), in due order, and those they post that
  // fall due by then; returns how many ran.
  std::uint64_t runDue(std::optional<Clock::time_point> until);
  // Takes the first task from the queue and runs it with the lock let go,
  // logging what it throws.
  void runFirst(std::unique_lock<std::mutex>& lock);
  // The clock's settle: runs the tasks due by `now`; true when any ran.
  bool settle(Clock::time_point now);
  bool releasable() const;

  const std::string name_;
  const std::shared_ptr<engine::SimulatedClock> clock_;
  const Mode mode_;
  std::uint64_t clockToken_ = 0;
  std::uint64_t frameToken_ = 0;  // main-thread mode in real time
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Keyed by (due moment, posting order).
  std::map<std::pair<Clock::time_point, std::uint64_t>, Task> queue_;
  std::uint64_t posted_ = 0;
  std::uint64_t ran_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  bool left_ = false;
  // Stepped: while a settle is under way, tasks due by `releasedUntil_` run.
  bool releasing_ = false;
  Clock::time_point releasedUntil_;
  std::thread thread_;
  std::thread::id threadId_;
};

}  // namespace javaside
