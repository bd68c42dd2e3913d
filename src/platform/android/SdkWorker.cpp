#include "platform/android/SdkWorker.h"

#include <fmt/format.h>

#include <exception>

#include "platform/engine/Log.h"

namespace javaside {

SdkWorker::SdkWorker(std::string name) : name_(std::move(name)) {
  thread_ = std::thread([this] { run(); });
  threadId_ = thread_.get_id();
}

SdkWorker::~SdkWorker() {
  stop();
}

void SdkWorker::post(Task task, Clock::duration delay) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.emplace(std::make_pair(Clock::now() + delay, posted_++), std::move(task));
  }
  changed_.notify_all();
}

bool SdkWorker::waitForIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return queue_.empty() && !running_; });
}

void SdkWorker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdkWorker::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (queue_.empty()) {
      changed_.wait(lock);
      continue;
    }
    const auto first = queue_.begin();
    // A copy: the task may be dropped while the thread waits.
    const Clock::time_point due = first->first.first;
    if (due > Clock::now()) {
      changed_.wait_until(lock, due);
      continue;
    }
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
    changed_.notify_all();
  }
}

}  // namespace javaside
