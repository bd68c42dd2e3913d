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
// Lives as long as its owner; `stop` (or the destructor) drops the tasks not
// yet run, waits for the one running and joins the thread. Every member may
// be called from any thread; `stop` and the destructor not from a task.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {
class SimulatedClock;
}

namespace javaside {

class SdkWorker {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  // `name` starts the log line of a failed task. A null `clock` means real
  // time.
  explicit SdkWorker(std::string name, std::shared_ptr<engine::SimulatedClock> clock = nullptr);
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
  void stop();

 private:
  void run();
  // The clock's settle: runs the tasks due by `now`; true when any ran.
  bool settle(Clock::time_point now);
  bool releasable() const;

  const std::string name_;
  const std::shared_ptr<engine::SimulatedClock> clock_;
  std::uint64_t clockToken_ = 0;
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
