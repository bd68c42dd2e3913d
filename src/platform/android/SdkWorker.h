// The caller-ID SDK's own thread: a queue of tasks, each due at a moment of
// real time, run one at a time in the order they fall due (tasks due at the
// same moment in the order they were posted). A task that throws is logged
// at error level and the next one runs, as an uncaught exception on a Java
// worker thread would be reported.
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
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace javaside {

class SdkWorker {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  // `name` starts the log line of a failed task.
  explicit SdkWorker(std::string name);
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Runs `task` on the worker thread once `delay` has passed. After `stop`
  // the task is dropped.
  void post(Task task, Clock::duration delay = Clock::duration::zero());
  // True once no task is queued or running; false when `timeout` passes first.
  bool waitForIdle(std::chrono::milliseconds timeout);
  std::thread::id threadId() const { return threadId_; }
  void stop();

 private:
  void run();

  const std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Keyed by (due moment, posting order).
  std::map<std::pair<Clock::time_point, std::uint64_t>, Task> queue_;
  std::uint64_t posted_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
  std::thread::id threadId_;
};

}  // namespace javaside
