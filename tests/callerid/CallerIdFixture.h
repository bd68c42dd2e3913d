// The fixture of the caller-ID tests: a fresh engine and captured log, the
// test Java side installed as the process's Java VM for the test, and both
// static callback lists empty before and after. The Java names of the journal
// lines are spelled through `Line`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callerid/CallerIdSdkBridge.h"
#include "callerid/SyncMeController.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaVm.h"
#include "support/CallerIdJavaSide.h"
#include "support/EngineTest.h"

namespace callerid_testing {

// "Class" + "rest": one line of the call journal.
inline std::string Line(std::string_view className, std::string_view rest) {
  return std::string(className) + std::string(rest);
}

// The journal of one call on a freshly fetched SDK instance.
inline std::vector<std::string> OnInstance(std::string_view call) {
  return {Line(java::names::kCallerIdSdk, ".Companion"),
          Line(java::names::kCallerIdSdkCompanion, ".getInstance()"),
          Line(java::names::kCallerIdSdk, call)};
}

inline std::vector<std::string> Joined(std::vector<std::string> first,
                                       const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class CallerIdFixture : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    java::JavaVm::install(java.vm);
    ResetLists();
  }
  void TearDown() override {
    ResetLists();
    java::JavaVm::install(nullptr);
  }

  static void ResetLists() {
    game::CallerIdSdkBridge::OnSetupDone->clear();
    game::SyncMeController::OnUnregistered->clear();
  }

  void onAndroid() { host->application().setPlatform(engine::RuntimePlatform::Android); }

  // A new engine in place of the fixture's (one engine runs on a thread at
  // a time), with the Java side installed in its world.
  void replaceEngine(engine::EngineConfig config) {
    host.reset();
    host = std::make_unique<engine::Engine>(std::move(config));
    java::JavaVm::install(java.vm);
  }

  std::vector<std::string> calls() const { return java.vm->calls(); }
  void clearCalls() { java.vm->clearCalls(); }

  // Info lines that start with `prefix`, in order.
  std::vector<std::string> infoLines(std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& line : log->messages(engine::LogLevel::Info)) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  CallerIdJavaSide java;
};

}  // namespace callerid_testing
