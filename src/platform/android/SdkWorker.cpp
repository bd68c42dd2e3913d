#include "platform/android/SdkWorker.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadTasks.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/engine/WorldLog.h"

namespace javaside {

namespace {

// Delays in seconds become whole nanoseconds on both sides of the
// comparison; this much is taken for the same moment.
constexpr std::chrono::microseconds kSameMoment{1};

}  // namespace

SdkWorker::SdkWorker(std::string name, std::shared_ptr<engine::SimulatedClock> clock, Mode mode)
    : name_(std::move(name)), clock_(std::move(clock)), mode_(mode) {
  if (mode_ == Mode::MainThread) {
    threadId_ = std::this_thread::get_id();
    if (clock_) {
      clockToken_ = clock_->join([this](engine::SimulatedClock::Duration now) {
        const Clock::time_point moment(std::chrono::duration_cast<Clock::duration>(now));
        return runDue(moment + kSameMoment) > 0;
      });
    } else {
      frameToken_ = engine::MainThreadTasks::join([this] { runDue(std::nullopt); });
    }
    return;
  }
  // The thread logs into the log of the game that made the worker.
  thread_ = std::thread([this, log = engine::WorldLog::boundShared()] {
    const engine::WorldLog::Binding binding(log);
    run();
  });
  threadId_ = thread_.get_id();
  if (clock_) {
    clockToken_ = clock_->join([this](engine::SimulatedClock::Duration now) {
      return settle(Clock::time_point(std::chrono::duration_cast<Clock::duration>(now)));
    });
  }
}

SdkWorker::~SdkWorker() {
  stop();
}

SdkWorker::Clock::time_point SdkWorker::now() const {
  if (!clock_) return Clock::now();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(clock_->now()));
}

void SdkWorker::post(Task task, Clock::duration delay) {
  const Clock::time_point due = now() + delay;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The counter keeps keys unique: two tasks due at the same moment get, say, (due, 4) and (due,
    // 5), so neither is lost and the first posted runs first.
    queue_.emplace(std::make_pair(due, posted_++), std::move(task));
  }
  changed_.notify_all();
}

bool SdkWorker::waitForIdle(std::chrono::milliseconds timeout) {
  if (mode_ == Mode::MainThread) {
    // Nothing runs behind the main thread's back: what is due runs now (in
    // real time), and the queue tells the rest.
    if (!clock_) runDue(std::nullopt);
    std::lock_guard lock(mutex_);
    return queue_.empty() && !running_;
  }
  std::unique_lock lock(mutex_);
  if (stepped()) {
    changed_.wait_for(lock, timeout, [this] { return !releasing_ || stopping_; });
    return queue_.empty() && !running_;
  }
  return changed_.wait_for(lock, timeout, [this] { return queue_.empty() && !running_; });
}

void SdkWorker::stop() {
  bool leave = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    leave = clock_ && !std::exchange(left_, true);
  }
  changed_.notify_all();
  if (leave) clock_->leave(clockToken_);
  if (frameToken_ != 0) engine::MainThreadTasks::leave(std::exchange(frameToken_, 0));
  if (thread_.joinable()) thread_.join();
}

std::uint64_t SdkWorker::runDue(std::optional<Clock::time_point> until) {
  std::unique_lock lock(mutex_);
  const std::uint64_t before = ran_;
  // In real time, what a task posts without a delay is due at once, as on
  // the worker's thread.
  const auto due = [&] { return queue_.begin()->first.first <= until.value_or(Clock::now()); };
  while (!stopping_ && !running_ && !queue_.empty() && due()) runFirst(lock);
  return ran_ - before;
}

void SdkWorker::runFirst(std::unique_lock<std::mutex>& lock) {
  const auto first = queue_.begin();
  Task task = std::move(first->second);
  queue_.erase(first);
  running_ = true;
  lock.unlock();
  try {
    task();
  } catch (const std::exception& error) {
    engine::Log::error(fmt::format("{}: a task failed: {}", name_, error.what()));
  }
  task = nullptr;  // what it captured goes before the worker reports idle
  lock.lock();
  running_ = false;
  ++ran_;
}

bool SdkWorker::releasable() const {
  return releasing_ && !queue_.empty() && queue_.begin()->first.first <= releasedUntil_;
}

bool SdkWorker::settle(Clock::time_point now) {
  std::unique_lock lock(mutex_);
  if (stopping_) return false;
  const std::uint64_t before = ran_;
  releasing_ = true;
  // A task due at 500.0004 ms still runs in a settle at 500 ms, because the window reaches 500.001
  // ms.
  releasedUntil_ = now + kSameMoment;
  changed_.notify_all();
  // Tasks posted by the released ones for this moment are released too.
  changed_.wait(lock, [this] { return stopping_ || (!running_ && !releasable()); });
  releasing_ = false;
  const bool ran = ran_ != before;
  lock.unlock();
  changed_.notify_all();
  return ran;
}

void SdkWorker::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (queue_.empty()) {
      changed_.wait(lock);
      continue;
    }
    const auto first = queue_.begin();
    if (stepped()) {
      if (!releasable()) {
        changed_.wait(lock);
        continue;
      }
    } else {
      // A copy: the task may be dropped while the thread waits.
      const Clock::time_point due = first->first.first;
      if (due > Clock::now()) {
        changed_.wait_until(lock, due);
        continue;
      }
    }
    runFirst(lock);
    changed_.notify_all();
  }
}

}  // namespace javaside
