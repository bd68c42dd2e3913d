// The build list and scene loading: synchronous and background loads, the
// scene-loaded notification's moment, objects kept across loads.
#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/TimedRoutine.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"

using ::testing::ElementsAre;
using testing_support::HookJournal;

namespace {

// Loads scenes through an engine whose build list holds three small scenes, each making one root
// object that writes its hooks to a shared journal. The scene-loaded handler writes to the same
// journal, so the order of its entries shows how creation, destruction and notification follow one
// another. Tests ask for loads between frames, during a frame or in the background, step the host
// with `tick` or `runFrames`, and compare what `take` returns since its last call.
class SceneLoadingTest : public testing_support::EngineTest {
 protected:
  // The members declared below are initialised before this body runs, so `journal` can already be
  // used here.
  SceneLoadingTest() {
    for (const char* name : {"menu", "Lvl_Select", "Level1"}) {
      // `name` is captured as a pointer; it stays valid after the loop because it points at a
      // string literal.
      host->scenes().addToBuild(name, [this, name](engine::Engine& e) {
        e.createObject(std::string(name) + "Root")->addComponent<HookJournal>(journal, name);
      });
    }
    connection =
        host->scenes().sceneLoaded().connect(engine::Callback<engine::Scene, engine::LoadMode>(
            this, "journal", [this](engine::Scene scene, engine::LoadMode mode) {
              journal->push_back("loaded " + scene.name +
                                 (mode == engine::LoadMode::Add ? " (add)" : ""));
            }));
  }

  // Empties the journal in place, so components holding the same handle go on writing to the one
  // the test reads.
  std::vector<std::string> take() {
    auto out = *journal;
    journal->clear();
    return out;
  }

  testing_support::Journal journal = testing_support::makeJournal();
  engine::CallbackConnection connection;
};

TEST_F(SceneLoadingTest, BuildIndicesFollowTheOrderOfTheBuildList) {
  EXPECT_EQ(host->scenes().sceneCountInBuild(), 3);
  EXPECT_EQ(host->scenes().buildIndexOf("Level1"), 2);
  EXPECT_EQ(host->scenes().buildIndexOf("level1"), -1) << "names are case-sensitive";
  EXPECT_EQ(host->scenes().buildIndexOf("Menu"), -1);
}

TEST_F(SceneLoadingTest, LoadCreatesThenEnablesThenNotifiesThenRunsFirstFramesNextFrame) {
  host->scenes().load("menu");
  // Outside a frame the load is complete when the call returns; only the first-frame hook waits
  // for a tick.
  EXPECT_THAT(take(), ElementsAre("menu.created", "menu.enabled", "loaded menu"));
  EXPECT_EQ(host->scenes().activeScene().name, "menu");
  EXPECT_EQ(host->scenes().activeScene().buildIndex, 0);
  host->tick();
  EXPECT_THAT(take(), ElementsAre("menu.firstFrame"));
}

TEST_F(SceneLoadingTest, ReplacingDestroysTheOldSceneButKeepsWhatWasKeptAcrossLoads) {
  host->scenes().load("menu");
  auto kept = host->createObject("Persistent");
  kept->addComponent<HookJournal>(journal, "kept");
  host->keepAcrossLoads(*kept);
  // Taken before the load, so the handle can be asked afterwards whether its object is gone.
  auto menuRoot = host->findObject("menuRoot");
  take();

  host->scenes().load("Level1");
  // No "kept" entry appears, because the kept object is neither disabled nor destroyed.
  // "menu.firstFrame" is missing too, since no frame ran between the loads.
  EXPECT_THAT(take(), ElementsAre("menu.disabled", "menu.destroyed", "Level1.created",
                                  "Level1.enabled", "loaded Level1"));
  EXPECT_TRUE(kept.exists());
  EXPECT_FALSE(menuRoot.exists());
}

TEST_F(SceneLoadingTest, OnlyARootObjectCanBeKeptAcrossLoads) {
  host->scenes().load("menu");
  auto parent = host->createObject("Parent");
  auto child = host->createObject("Child", parent.tryGet());
  // The child has a parent, so the call only logs a warning, and the child goes with its scene at
  // the next load.
  host->keepAcrossLoads(*child);
  EXPECT_EQ(log->messages(engine::LogLevel::Warning).size(), 1u);
  host->scenes().load("Level1");
  EXPECT_FALSE(child.exists());
}

TEST_F(SceneLoadingTest, AddModeKeepsTheActiveSceneAndItsObjects) {
  host->scenes().load("menu");
  take();
  host->scenes().load("Level1", engine::LoadMode::Add);
  EXPECT_THAT(take(), ElementsAre("Level1.created", "Level1.enabled", "loaded Level1 (add)"));
  EXPECT_EQ(host->scenes().activeScene().name, "menu");
  EXPECT_EQ(host->scenes().loadedScenes().size(), 2u);
}

TEST_F(SceneLoadingTest, LoadAskedForDuringAFrameHappensAtTheEndOfThatFrame) {
  // Notes the active scene right after asking for the load and again in the late frame, to show
  // that neither the call nor the rest of the frame switches scenes.
  struct Loader : engine::Component {
    testing_support::Journal journal;
    void onFrame() override {
      engine().scenes().load("Level1");
      journal->push_back("asked while " + engine().scenes().activeScene().name);
    }
    void onLateFrame() override {
      journal->push_back("late frame still in " + engine().scenes().activeScene().name);
    }
  };
  host->scenes().load("menu");
  auto kept = host->createObject("Loader");
  host->keepAcrossLoads(*kept);
  kept->addComponent<Loader>()->journal = journal;
  take();
  host->tick();
  // The menu scene had not had a frame yet, so its first-frame hook opens the list; the switch
  // follows the late frame within the same tick.
  EXPECT_THAT(take(), ElementsAre("menu.firstFrame", "asked while menu", "late frame still in menu",
                                  "menu.disabled", "menu.destroyed", "Level1.created",
                                  "Level1.enabled", "loaded Level1"));
}

TEST_F(SceneLoadingTest, UnknownNameOrIndexLogsAnErrorAndLeavesTheSceneInPlace) {
  host->scenes().load("menu");
  take();
  host->scenes().load("Level99");
  // The build list has indices 0 to 2, so 7 is out of range.
  host->scenes().load(7);
  engine::AsyncLoad none = host->scenes().loadAsync("Nowhere");
  EXPECT_EQ(host->scenes().activeScene().name, "menu");
  // One error for each of the three failed requests; a fatal check, because `errors()[0]` is read
  // next.
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_NE(errors()[0].find("'Level99'"), std::string::npos);
  // A failed background request returns an empty handle, and asking that handle for its state
  // throws instead of answering "not done" for ever.
  EXPECT_FALSE(none.valid());
  EXPECT_THROW((void)none.isDone(), engine::MissingReferenceError);
  EXPECT_TRUE(take().empty());
}

TEST_F(SceneLoadingTest, BackgroundLoadReportsRisingProgressAndSwitchesInAfterItsFrames) {
  host->scenes().load("menu");
  take();
  engine::AsyncLoad load = host->scenes().loadAsync("Lvl_Select");
  std::vector<float> progress;
  // The cap of 20 turns a load that never finishes into a failed check instead of an endless loop.
  while (!load.isDone() && progress.size() < 20) {
    host->tick();
    progress.push_back(load.progress());
    if (!load.isDone()) {
      EXPECT_EQ(host->scenes().activeScene().name, "menu");
    }
  }
  // three frames of loading (asyncLoadFrames), then the switch
  ASSERT_EQ(progress.size(), 4u);
  // The loading frames share the first 0.9 of the progress, 0.3 each; the last tenth comes only
  // with the switch in the fourth frame.
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  EXPECT_FLOAT_EQ(progress[1], 0.6f);
  EXPECT_FLOAT_EQ(progress[2], 0.9f);
  EXPECT_FLOAT_EQ(progress[3], 1.0f);
  EXPECT_EQ(host->scenes().activeScene().name, "Lvl_Select");
  // The old scene goes on running while the load is under way, which is why its first frame comes
  // before its destruction.
  EXPECT_THAT(take(), ElementsAre("menu.firstFrame", "menu.disabled", "menu.destroyed",
                                  "Lvl_Select.created", "Lvl_Select.enabled", "loaded Lvl_Select"));
}

TEST_F(SceneLoadingTest, ASceneLoadedAtOnceDropsTheBackgroundLoadItReplaces) {
  // A kept object that asks for "menu" at once in the frame its key is set.
  struct Asker : engine::Component {
    // No frame has a negative number, so -1 means "do not ask".
    long long askInFrame = -1;
    void onFrame() override {
      if (engine().time().frameCount() == askInFrame) engine().scenes().load("menu");
    }
  };
  auto kept = host->createObject("Asker");
  host->keepAcrossLoads(*kept);
  const engine::Ref<Asker> asker = kept->addComponent<Asker>();
  // Between frames while it loads; during the frame in which it would switch in.
  for (const bool inItsLastFrame : {false, true}) {
    SCOPED_TRACE(inItsLastFrame ? "asked in the frame it would switch in" : "asked between frames");
    host->scenes().load("Level1");
    // Marks the end of the history so far, so that only loads made after this point are compared
    // below.
    const std::size_t before = host->scenes().loadHistory().size();
    engine::AsyncLoad load = host->scenes().loadAsync("Lvl_Select");
    host->tick();
    if (inItsLastFrame) {
      host->runFrames(2);  // its three loading frames are over: the next frame switches it in
      // The frame count goes up before the frame hooks run, so the next tick is seen by `onFrame`
      // as the current count plus one.
      asker->askInFrame = host->time().frameCount() + 1;
      host->tick();
    } else {
      host->scenes().load("menu");
    }
    // Six more frames exceed the three loading frames and the switch, so a load that was still
    // alive would show itself by now.
    host->runFrames(6);
    // A dropped load also counts as done, so code that waits on `isDone` does not wait for ever;
    // `dropped` tells the two endings apart.
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.dropped());
    const std::vector<std::string> after(
        host->scenes().loadHistory().begin() + static_cast<std::ptrdiff_t>(before),
        host->scenes().loadHistory().end());
    // "Lvl_Select" must not appear even briefly: a final active scene of "menu" alone would not
    // rule that out.
    EXPECT_THAT(after, ElementsAre("menu"));
    EXPECT_EQ(host->scenes().activeScene().name, "menu");
    asker->askInFrame = -1;
  }
}

TEST_F(SceneLoadingTest, RoutineOnAKeptObjectWaitsForTheBackgroundLoadAndSeesTheNewScene) {
  struct Waiter : engine::Component {
    std::string seen;
    engine::TimedRoutine LoadAndWait() {
      engine::AsyncLoad load = engine().scenes().loadAsync("Level1");
      co_await engine::untilDone(load);
      seen = engine().scenes().activeScene().name;
    }
  };
  auto kept = host->createObject("Waiter");
  // The load destroys the objects of the old scene and a routine ends with its owner, so without
  // this the waiter would never see the new scene.
  host->keepAcrossLoads(*kept);
  auto waiter = kept->addComponent<Waiter>();
  waiter->startRoutine(waiter->LoadAndWait());
  host->runFrames(10);
  EXPECT_EQ(waiter->seen, "Level1");
}

TEST_F(SceneLoadingTest, StartRunsTheStartUpStepsThenLoadsTheFirstScene) {
  host->beforeFirstSceneLoad().add(engine::Callback<>(nullptr, "first", [this] {
    journal->push_back("start-up sees scene '" + host->scenes().activeScene().name + "'");
  }));
  host->start();
  EXPECT_THAT(take(),
              ElementsAre("start-up sees scene ''", "menu.created", "menu.enabled", "loaded menu"));
  // The host can be started once; a second call throws.
  EXPECT_THROW(host->start(), std::logic_error);
}

}  // namespace

namespace {

struct SelfRemovingListener : engine::Component {
  testing_support::Journal journal;
  void OnLoaded(engine::Scene scene, engine::LoadMode) {
    journal->push_back("once " + scene.name);
    // The callback is built afresh from the same method and object; `remove` finds the registered
    // one by that match, so no handle has to be stored.
    engine().scenes().sceneLoaded().remove(
        engine::Callback<engine::Scene, engine::LoadMode>::bind<&SelfRemovingListener::OnLoaded>(
            this));
  }
};

TEST_F(SceneLoadingTest, HandlerThatRemovesItselfDuringTheNotificationIsSafeAndRunsOnce) {
  auto listener = host->createObject("Listener")->addComponent<SelfRemovingListener>();
  listener->journal = journal;
  // The listener must outlive the second load. If it were destroyed with the first scene, the
  // missing "once Level1" would prove nothing about the removal.
  host->keepAcrossLoads(listener->gameObject());
  host->scenes().sceneLoaded().add(
      engine::Callback<engine::Scene, engine::LoadMode>::bind<&SelfRemovingListener::OnLoaded>(
          listener.tryGet()));
  host->scenes().load("menu");
  host->scenes().load("Level1");
  const auto entries = take();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "once menu"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "once Level1"), 0);
  // The fixture's own handler still hears the second load, so the removal took out just the one
  // listener.
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "loaded Level1"), 1);
}

}  // namespace
