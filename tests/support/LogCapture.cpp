/*
 * Registers one shared sink with the process-wide log and removes it afterwards.
 */
#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() : sink_(std::make_shared<engine::CaptureLogSink>()) {
  engine::Log::addSink(sink_);
}

LogCapture::~LogCapture() {
  engine::Log::removeSink(sink_);
}

}  // namespace testing_support
