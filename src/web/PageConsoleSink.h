// The game's log in the page's console: errors on the standard error (the
// shell shows them with console.error), the other lines on the standard
// output (console.log), each as the desktop's console writes it. Main
// thread only.
#pragma once

#include "platform/engine/Log.h"

namespace web {

class PageConsoleSink final : public engine::LogSink {
 public:
  PageConsoleSink();
  void write(const engine::LogEntry& entry) override;

 private:
  engine::ConsoleLogSink out_;
  engine::ConsoleLogSink errors_;
};

}  // namespace web
