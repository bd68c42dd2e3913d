// Captures the host log for the lifetime of the object, so a test can read
// exactly what was logged.
#pragma once

#include <memory>

#include "platform/engine/Log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  engine::CaptureLogSink& sink() { return *sink_; }
  const engine::CaptureLogSink* operator->() const { return sink_.get(); }
  engine::CaptureLogSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<engine::CaptureLogSink> sink_;
};

}  // namespace testing_support
