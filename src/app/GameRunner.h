// Boots the host for the game: settings, log sinks, the save file, the build
// list; then runs the start-up sequence and frames, headless, and reports
// what happened in lines a person reads. Main thread only.
#pragma once

#include <iosfwd>
#include <memory>

#include "app/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

class GameRunner {
 public:
  explicit GameRunner(Settings settings);
  ~GameRunner();
  GameRunner(const GameRunner&) = delete;
  GameRunner& operator=(const GameRunner&) = delete;

  engine::Engine& engine() { return *engine_; }

  // Start-up sequence, then `frames` frames; writes the report to `out`.
  // Returns the number of errors the log received.
  int RunHeadless(int frames, std::ostream& out);

 private:
  class ErrorCounter;

  Settings settings_;
  std::shared_ptr<ErrorCounter> errors_;
  std::shared_ptr<engine::LogSink> fileSink_;
  std::unique_ptr<engine::Engine> engine_;
  bool durableStore_ = false;
};

}  // namespace game
