// Test fixture: a fresh engine (current for the test's duration) and a log
// capture that is attached for exactly the life of the test. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

class LoggedEngineTest : public ::testing::Test {
 protected:
  LoggedEngineTest() { engine::Log::addSink(log); }
  ~LoggedEngineTest() override { engine::Log::removeSink(log); }

  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  engine::Engine engine;
};
