// The log of one game: sinks that see only the lines logged on that game's
// threads, beside the process's sinks (`Log::addSink`), which see every line
// of every game in the process.
//
// A game's threads are its engine's (the engine binds its log there while it
// lives) and the threads its SDKs run (each binds the log of the thread that
// made it, `Binding`, for as long as it runs). A line logged on a thread
// with no log bound reaches the process's sinks only. Any thread may add,
// remove and write; sinks are called under one lock, in the order they were
// added.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

class WorldLog final : public std::enable_shared_from_this<WorldLog> {
 public:
  void addSink(std::shared_ptr<LogSink> sink);
  void removeSink(const std::shared_ptr<LogSink>& sink);
  void write(const LogEntry& entry);

  // The log bound to the calling thread, or null.
  static WorldLog* bound();
  // The same, shared, for a thread to bind later; null when none is bound.
  static std::shared_ptr<WorldLog> boundShared();
  // Binds `log` (null: none) to the calling thread; returns the one bound
  // before, which the caller binds again when it is done.
  static WorldLog* exchangeBound(WorldLog* log);

  // Binds a log to the calling thread while it lives (null binds none), and
  // the one bound before again afterwards.
  class Binding {
   public:
    explicit Binding(std::shared_ptr<WorldLog> log);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    std::shared_ptr<WorldLog> log_;
    WorldLog* previous_;
  };

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace engine
