// The host's error boundary: an error in one hook is logged with its message
// and never stops the frame for the others.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "support/EngineTest.h"

using ::testing::ElementsAre;

namespace {

// Counts before it throws, so each message carries the number of its call. Three different
// messages show that the hook is called again after it has failed.
struct Thrower : engine::Component {
  int frames = 0;
  void onFrame() override {
    ++frames;
    throw std::runtime_error("broken frame " + std::to_string(frames));
  }
};

struct Counter : engine::Component {
  int frames = 0;
  void onFrame() override { ++frames; }
};

// The reference is left unset, so the first use through it raises the error inside a hook, where
// the host can catch it.
struct UsesMissing : engine::Component {
  engine::Ref<Counter> never;
  void onFirstFrame() override { never->frames = 1; }
};

class ErrorBoundaryTest : public testing_support::EngineTest {};

// The failing object is made between two counters: After shows that the rest of the frame still
// runs, Before that later frames do.
TEST_F(ErrorBoundaryTest, FailingHookIsLoggedWithItsMessageAndTheOthersStillRun) {
  auto before = make("Before")->addComponent<Counter>();
  make("Broken")->addComponent<Thrower>();
  auto after = make("After")->addComponent<Counter>();
  host->runFrames(3);
  EXPECT_EQ(before->frames, 3);
  EXPECT_EQ(after->frames, 3);
  EXPECT_THAT(errors(), ElementsAre("broken frame 1", "broken frame 2", "broken frame 3"));
  const auto entries = log->entries();
  // The context names the object first and the component's type in brackets.
  EXPECT_EQ(entries.front().context, "Broken (Thrower)");
}

TEST_F(ErrorBoundaryTest, MissingReferenceIsReportedAsAnErrorNotACrash) {
  make("User")->addComponent<UsesMissing>();
  host->tick();
  ASSERT_EQ(errors().size(), 1u);
  // The message has to name the type that was missing, so that the log tells which reference was
  // unset.
  EXPECT_NE(errors()[0].find("Counter"), std::string::npos) << errors()[0];
}

TEST_F(ErrorBoundaryTest, ComponentWhoseCreationFailedIsStillAttachedAndEnabled) {
  auto object = make("Half");
  struct FailsOnCreate : engine::Component {
    void onCreated() override { throw std::runtime_error("no service yet"); }
  };
  // onCreated runs inside this call. Its exception is logged and does not reach the caller, who
  // still gets a usable reference.
  auto failing = object->addComponent<FailsOnCreate>();
  EXPECT_TRUE(failing->isActiveAndEnabled());
  EXPECT_THAT(errors(), ElementsAre("no service yet"));
}

// In both lists the failing entry comes first and a counting one second, so ran reaches 2 only if
// each entry is guarded by itself and not the list as a whole.
TEST_F(ErrorBoundaryTest, PostedWorkAndSceneLoadedHandlersAreGuardedOneByOne) {
  int ran = 0;
  host->dispatcher().post([] { throw std::runtime_error("posted work failed"); });
  host->dispatcher().post([&] { ++ran; });
  host->scenes().addToBuild("empty", [](engine::Engine&) {});
  host->scenes().sceneLoaded().add(engine::Callback<engine::Scene, engine::LoadMode>(
      nullptr, "fails",
      [](engine::Scene, engine::LoadMode) { throw std::runtime_error("handler"); }));
  host->scenes().sceneLoaded().add(engine::Callback<engine::Scene, engine::LoadMode>(
      nullptr, "counts", [&](engine::Scene, engine::LoadMode) { ++ran; }));
  host->tick();
  // The handlers run before load returns: ran is checked right after it, with no further tick.
  host->scenes().load("empty");
  EXPECT_EQ(ran, 2);
  EXPECT_THAT(errors(), ElementsAre("posted work failed", "handler"));
}

}  // namespace
