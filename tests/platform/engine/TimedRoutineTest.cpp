// Routines: their waits in game and real time, on conditions and frames, and
// their end with their owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/AutoHide.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TimedRoutine.h"
#include "support/EngineTest.h"

using ::testing::ElementsAre;

namespace {

// Runs coroutines on a component and reads from the texts they leave in `steps` on which frame
// each one resumed, or that it never did. `startRoutine` runs a routine up to its first wait at
// once; later steps run inside the host's frames, at 60 frames a second. Hiding or destroying the
// owner ends its routines. Further tests watch how routine frames are pooled and how `AutoHide`
// times its hiding.
struct Stepper : engine::Component {
  std::vector<std::string> steps;
  bool flag = false;

  engine::TimedRoutine WaitGame(double seconds) {
    steps.push_back("start");
    co_await engine::WaitSeconds{seconds};
    steps.push_back("after " + std::to_string(engine().time().frameCount()));
  }
  engine::TimedRoutine WaitReal(double seconds) {
    co_await engine::WaitRealSeconds{seconds};
    steps.push_back("real " + std::to_string(engine().time().frameCount()));
  }
  engine::TimedRoutine WaitFlag() {
    // The lambda reads the member through `this` at each test, so a change made from outside is
    // noticed on the next frame.
    co_await engine::WaitUntil{[this] { return flag; }};
    steps.push_back("flag");
  }
  // Writes its step before it waits, so the last wait still costs a frame: `EveryFrame(1)` started
  // in frame 0 returns in frame 1.
  engine::TimedRoutine EveryFrame(int count) {
    for (int i = 0; i < count; ++i) {
      steps.push_back("frame " + std::to_string(engine().time().frameCount()));
      co_await engine::NextFrame{};
    }
  }
  // Throws only after a wait, so the exception arises inside a host frame and not in
  // `startRoutine`.
  engine::TimedRoutine Fails() {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine step failed");
  }
  engine::TimedRoutine HidesItself() {
    co_await engine::NextFrame{};
    gameObject().setActive(false);
    steps.push_back("hidden");  // the step runs to its end
    co_await engine::NextFrame{};
    steps.push_back("never");
  }
};

class TimedRoutineTest : public testing_support::EngineTest {
 protected:
  // Made anew for each test, so `steps` starts empty.
  engine::Ref<Stepper> stepper = make("Stepper")->addComponent<Stepper>();
};

TEST_F(TimedRoutineTest, FirstStepRunsAtOnceAndAGameTimeWaitEndsOnTheFirstFrameAtOrPastIt) {
  // 60 frames a second: 1 s is reached on frame 60.
  stepper->startRoutine(stepper->WaitGame(1.0));
  EXPECT_THAT(stepper->steps, ElementsAre("start"));
  // 59 frames make about 0.983 s, just short of the wait.
  host->runFrames(59);
  EXPECT_EQ(stepper->steps.size(), 1u);
  host->tick();
  EXPECT_THAT(stepper->steps, ElementsAre("start", "after 60"));
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(TimedRoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  host->time().setTimeScale(0.5);
  stepper->startRoutine(stepper->WaitGame(1.0));
  stepper->startRoutine(stepper->WaitReal(1.0));
  host->runFrames(120);
  // At half scale a frame adds 1/120 s of game time, so 1 s of it takes 120 frames, while 1 s of
  // real time still takes 60.
  EXPECT_THAT(stepper->steps, ElementsAre("start", "real 60", "after 120"));
}

TEST_F(TimedRoutineTest, FrozenGameTimeHoldsGameWaitsForever) {
  host->time().setTimeScale(0.0);
  stepper->startRoutine(stepper->WaitGame(0.5));
  // Over three seconds of real time pass here, far more than the 0.5 s asked for, but game time
  // stays where it is.
  host->runFrames(200);
  EXPECT_THAT(stepper->steps, ElementsAre("start"));
}

TEST_F(TimedRoutineTest, ConditionIsTestedEveryFrameUntilItHolds) {
  stepper->startRoutine(stepper->WaitFlag());
  host->runFrames(5);
  EXPECT_TRUE(stepper->steps.empty());
  // Setting the flag resumes nothing by itself; the condition is tested in the next tick.
  stepper->flag = true;
  host->tick();
  EXPECT_THAT(stepper->steps, ElementsAre("flag"));
}

TEST_F(TimedRoutineTest, NextFrameResumesOncePerFrame) {
  stepper->startRoutine(stepper->EveryFrame(3));
  host->runFrames(5);
  // "frame 0" is written by `startRoutine` itself, before any tick.
  EXPECT_THAT(stepper->steps, ElementsAre("frame 0", "frame 1", "frame 2"));
}

TEST_F(TimedRoutineTest, RoutineEndsWhenItsObjectIsHiddenAndDoesNotComeBack) {
  stepper->startRoutine(stepper->EveryFrame(10));
  host->tick();
  // Hidden and shown again with no frame between, so the routine must end at the hiding itself; a
  // check made only at the next frame would find the object active and miss it.
  stepper->gameObject().setActive(false);
  stepper->gameObject().setActive(true);
  host->runFrames(3);
  EXPECT_THAT(stepper->steps, ElementsAre("frame 0", "frame 1"));
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(TimedRoutineTest, RoutineKeepsRunningWhenOnlyItsComponentIsDisabled) {
  stepper->startRoutine(stepper->EveryFrame(3));
  // Disabling the component leaves its object active, and the object's state is what ends a
  // routine.
  stepper->setEnabled(false);
  host->runFrames(3);
  EXPECT_EQ(stepper->steps.size(), 3u);
}

TEST_F(TimedRoutineTest, RoutineEndsWithItsDestroyedOwner) {
  stepper->startRoutine(stepper->WaitGame(0.1));
  // Kept outside the stepper, whose own `steps` are destroyed with it.
  auto steps = std::make_shared<std::vector<std::string>>();
  struct Watcher : engine::Component {
    engine::Ref<Stepper> watched;
    std::shared_ptr<std::vector<std::string>> steps;
    void onLateFrame() override {
      // The reference tests false once its target is destroyed, so the last copy made while the
      // stepper lived is the one that stays.
      if (watched) *steps = watched->steps;
    }
  };
  auto watcher = make("Watcher")->addComponent<Watcher>();
  watcher->watched = stepper;
  watcher->steps = steps;
  host->destroy(stepper->gameObject());
  host->runFrames(20);
  EXPECT_FALSE(stepper.exists());
  // The wait of 0.1 s would have ended on frame 6, well within the 20 run. That "start" was copied
  // at all shows the destroy is not immediate: the watcher's late frame still found the stepper.
  EXPECT_THAT(*steps, ElementsAre("start"));
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(TimedRoutineTest, StepThatHidesItsOwnObjectFinishesThatStepOnly) {
  stepper->startRoutine(stepper->HidesItself());
  // The first frame hides the object and finishes the step; the two after it would write "never"
  // if the routine were still alive.
  host->runFrames(3);
  EXPECT_THAT(stepper->steps, ElementsAre("hidden"));
}

TEST_F(TimedRoutineTest, FailingStepIsLoggedAndEndsTheRoutine) {
  stepper->startRoutine(stepper->Fails());
  host->runFrames(3);
  // The exception does not leave `runFrames`; its message becomes the logged error.
  EXPECT_THAT(errors(), ElementsAre("routine step failed"));
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(TimedRoutineTest, RoutineCannotStartOnAHiddenObject) {
  stepper->gameObject().setActive(false);
  EXPECT_THROW(stepper->startRoutine(stepper->EveryFrame(1)), std::logic_error);
}

TEST_F(TimedRoutineTest, StoppedRoutineNeverResumes) {
  const engine::RoutineId id = stepper->startRoutine(stepper->EveryFrame(5));
  host->tick();
  // The routine has written "frame 1" and is waiting; stopping it there drops the three steps it
  // had left.
  stepper->stopRoutine(id);
  host->runFrames(3);
  EXPECT_THAT(stepper->steps, ElementsAre("frame 0", "frame 1"));
}

}  // namespace

namespace {

TEST_F(TimedRoutineTest, FramesOfEndedRoutinesAreReusedByTheNextOnes) {
  for (int i = 0; i < 3; ++i) {
    stepper->startRoutine(stepper->EveryFrame(1));
    // Two frames let the routine end and give its frame back before the next one starts.
    host->runFrames(2);
  }
  // The count is static and includes blocks from earlier tests, so only its change from here on
  // means anything.
  const std::size_t warm = engine::RoutineFramePool::blocksCreated();
  for (int i = 0; i < 50; ++i) {
    stepper->startRoutine(stepper->EveryFrame(1));
    host->runFrames(2);
  }
  EXPECT_EQ(engine::RoutineFramePool::blocksCreated(), warm);
  // Three routines to warm up and fifty after them, with one step each.
  EXPECT_EQ(stepper->steps.size(), 53u);
}

TEST_F(TimedRoutineTest, ARisingPeakOfRoutinesTakesItsFramesFromTheHeapInRuns) {
  // One more routine alive at once each time, up to a hundred: a pool that
  // took one block per new peak would reach the heap a hundred times.
  int trips = 0;
  std::size_t made = engine::RoutineFramePool::blocksCreated();
  for (int peak = 1; peak <= 100; ++peak) {
    for (int i = 0; i < peak; ++i) stepper->startRoutine(stepper->EveryFrame(1));
    host->runFrames(3);
    if (engine::RoutineFramePool::blocksCreated() != made) {
      // Counts rounds in which the pool grew, not blocks: a round that adds many blocks is still
      // one trip.
      ++trips;
      made = engine::RoutineFramePool::blocksCreated();
    }
  }
  EXPECT_LE(trips, 2);
  // 1 + 2 + ... + 100 = 5050, so every routine of every round ran its step.
  EXPECT_EQ(stepper->steps.size(), 5050u);
}

}  // namespace

namespace {

class AutoHideTest : public testing_support::EngineTest {};

TEST_F(AutoHideTest, ObjectHidesItselfAfterItsTimeEachTimeItIsShown) {
  auto flash = make("Flash");
  // Hidden before the component is added, so that each round's wait begins with its own
  // `setActive(true)`.
  flash->setActive(false);
  flash->addComponent<engine::AutoHide>()->seconds = 0.5f;
  for (int round = 0; round < 2; ++round) {
    flash->setActive(true);
    // 29 frames are about 0.483 s, one frame short of the time set.
    host->runFrames(29);
    EXPECT_TRUE(flash->activeSelf()) << "round " << round;
    host->tick();  // 30 frames: 0.5 s
    EXPECT_FALSE(flash->activeSelf()) << "round " << round;
  }
}

TEST_F(AutoHideTest, HiddenEarlyAndShownAgainStartsAFreshWait) {
  auto flash = make("Flash");
  flash->addComponent<engine::AutoHide>()->seconds = 0.5f;
  host->runFrames(20);
  flash->setActive(false);
  flash->setActive(true);
  // 40 frames have now passed since the first showing but only 20 since the second; a wait left
  // over from the first would have hidden the object at frame 30.
  host->runFrames(20);
  EXPECT_TRUE(flash->activeSelf()) << "the first wait ended with the hide";
  host->runFrames(10);
  EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
