#include "ads/ANRSupervisorManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaVm.h"
#include "support/ANRSupervisorManagerTestPeer.h"
#include "support/EngineTest.h"

namespace {

using game::ANRSupervisorManager;

constexpr const char* kNotInitialized = "ANR Supervisor is not initialized";

class ANRSupervisorManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    game::ANRSupervisorManagerTestPeer::Reset();
    const std::string name(java::names::kAnrSupervisor);
    java::JavaClass supervisor(name);
    for (const char* method : {"create", "resume", "stop"}) {
      // The handler reads `failing` through `this` when it is called, so a test can switch the
      // failure on and off after the class is defined.
      supervisor.addStaticMethod(
          method, {}, java::JavaType::voidType(), [this, method](const java::JavaArgs&) {
            if (failing == method) {
              throw java::JavaError("java.lang.IllegalStateException: " + failing + " failed");
            }
            return java::JavaValue();
          });
    }
    vm->define(std::move(supervisor));
    java::JavaVm::install(vm);
  }
  // The handlers point to this fixture, so the VM is uninstalled while the fixture still exists.
  void TearDown() override {
    java::JavaVm::install(nullptr);
    game::ANRSupervisorManagerTestPeer::Reset();
  }

  // A list of one entry, so it compares directly with calls(); front() gives the bare text for
  // longer sequences.
  std::vector<std::string> line(const char* method) const {
    return {std::string(java::names::kAnrSupervisor) + "." + method + "()"};
  }

  std::shared_ptr<java::JavaVm> vm = std::make_shared<java::JavaVm>();
  std::string failing;  // the static method that throws, if any
};

TEST_F(ANRSupervisorManagerTest, InitializingTwiceCreatesTheSupervisorOnce) {
  ANRSupervisorManager::Initialize();
  ANRSupervisorManager::Initialize();
  EXPECT_EQ(vm->calls(), line("create"));
  // One lookup for two calls: the second Initialize returns without even looking for the class.
  EXPECT_EQ(vm->classLookups(), 1u);
  EXPECT_EQ(vm->openHandles(), 0);
}

TEST_F(ANRSupervisorManagerTest, OnceInitializedStartAndStopLookTheClassUpAfreshEachTime) {
  ANRSupervisorManager::Initialize();
  ANRSupervisorManager::Start();
  ANRSupervisorManager::Stop();
  ANRSupervisorManager::Start();

  std::vector<std::string> expected = line("create");
  for (const char* method : {"resume", "stop", "resume"}) expected.push_back(line(method).front());
  EXPECT_EQ(vm->calls(), expected);
  // One lookup for create plus three for resume, stop and resume; no handle is kept between them.
  EXPECT_EQ(vm->classLookups(), 4u);
  EXPECT_EQ(vm->openHandles(), 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(ANRSupervisorManagerTest, StartAndStopBeforeInitializeOnlyLogTheErrorLine) {
  ANRSupervisorManager::Start();
  ANRSupervisorManager::Stop();
  EXPECT_EQ(errors(), (std::vector<std::string>{kNotInitialized, kNotInitialized}));
  EXPECT_EQ(vm->callCount(), 0u);
  EXPECT_EQ(vm->classLookups(), 0u);
}

TEST_F(ANRSupervisorManagerTest, AFailingCreateIsPassedOnReleasesTheHandleAndCanBeRetried) {
  failing = "create";
  EXPECT_THROW(ANRSupervisorManager::Initialize(), java::JavaError);
  EXPECT_EQ(vm->openHandles(), 0);

  ANRSupervisorManager::Start();
  EXPECT_EQ(errors(), std::vector<std::string>{kNotInitialized});
  // The failed create was recorded as a call, so the list still holds that single entry.
  EXPECT_EQ(vm->calls(), line("create")) << "no resume without a supervisor";

  failing.clear();
  ANRSupervisorManager::Initialize();
  ANRSupervisorManager::Start();
  EXPECT_EQ(vm->calls().back(), line("resume").front());
  // Still the one error from before the retry: the second Start reached the supervisor instead of
  // logging.
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ANRSupervisorManagerTest, AFailingResumeOrStopIsPassedOnAfterTheHandleIsReleased) {
  ANRSupervisorManager::Initialize();
  // The second round also shows that a failed resume leaves the manager initialized; otherwise
  // Stop would only log and not throw.
  for (const char* method : {"resume", "stop"}) {
    failing = method;
    const auto call =
        failing == "resume" ? &ANRSupervisorManager::Start : &ANRSupervisorManager::Stop;
    EXPECT_THROW(call(), java::JavaError) << method;
    EXPECT_EQ(vm->openHandles(), 0) << method;
  }
}

TEST_F(ANRSupervisorManagerTest, AMissingSupervisorClassIsPassedOnAndLeavesItUninitialized) {
  // An empty VM replaces the prepared one, so the class lookup itself fails. The prepared VM comes
  // back before Stop, which shows that the logged error comes from the manager's state and not
  // from a missing class.
  java::JavaVm::install(std::make_shared<java::JavaVm>());
  EXPECT_THROW(ANRSupervisorManager::Initialize(), java::JavaError);
  java::JavaVm::install(vm);
  ANRSupervisorManager::Stop();
  EXPECT_EQ(errors(), std::vector<std::string>{kNotInitialized});
}

}  // namespace
