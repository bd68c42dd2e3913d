// A test fixture with a fresh engine (in-memory store, fixed-step frames) and
// a captured log. Objects made with `make` live in the start-up scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();

  engine::Ref<engine::GameObject> make(std::string name, engine::GameObject* parent = nullptr) {
    return host->createObject(std::move(name), parent);
  }

  // Error lines logged so far.
  std::vector<std::string> errors() { return log->messages(engine::LogLevel::Error); }

  LogCapture log;
  std::unique_ptr<engine::Engine> host;
};

}  // namespace testing_support
