/*
 * Passes each entry to one game's sinks under a mutex, and keeps in a thread-local pointer which
 * log the calling thread is bound to.
 */
#include "platform/engine/WorldLog.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

thread_local WorldLog* boundLog = nullptr;

}  // namespace

void WorldLog::addSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void WorldLog::removeSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(mutex_);
  std::erase(sinks_, sink);
}

void WorldLog::write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  // The lock is held while the sinks run, so a sink must not write to, add to or remove from this
  // same log.
  for (const auto& sink : sinks_) sink->write(entry);
}

WorldLog* WorldLog::bound() {
  return boundLog;
}

std::shared_ptr<WorldLog> WorldLog::boundShared() {
  return boundLog ? boundLog->shared_from_this() : nullptr;
}

WorldLog* WorldLog::exchangeBound(WorldLog* log) {
  return std::exchange(boundLog, log);
}

WorldLog::Binding::Binding(std::shared_ptr<WorldLog> log)
    : log_(std::move(log)), previous_(exchangeBound(log_.get())) {}

WorldLog::Binding::~Binding() {
  // Restores what this binding replaced, so nested bindings on a thread have to end in reverse
  // order.
  exchangeBound(previous_);
}

}  // namespace engine
