// Frame timing, the injectable date, and input that is "down" for exactly
// the frame after it was pressed.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

namespace {

// Small components record the frame number or the step length they see, while the tests change
// input, time scale or date source between ticks and then compare the records. A change made
// between two ticks shows in the next frame, so the expected numbers depend on how many ticks ran
// before it.
struct BackKeyWatcher : engine::Component {
  std::vector<long long> framesWithBackKey;
  std::vector<long long> framesWithFireDown;
  void onFrame() override {
    if (engine().input().backKeyDown()) framesWithBackKey.push_back(engine().time().frameCount());
    if (engine().input().buttonDown("Fire")) {
      framesWithFireDown.push_back(engine().time().frameCount());
    }
  }
};

struct PhysicsClock : engine::Component {
  std::vector<float> deltas;
  void onPhysicsStep() override { deltas.push_back(engine().time().deltaTime()); }
};

class TimeAndInputTest : public testing_support::EngineTest {};

TEST_F(TimeAndInputTest, BackKeyIsDownDuringExactlyTheFrameAfterThePress) {
  auto watcher = make("Watcher")->addComponent<BackKeyWatcher>();
  host->tick();  // frame 1
  host->input().pressBackKey();
  host->runFrames(3);  // frames 2, 3, 4
  EXPECT_EQ(watcher->framesWithBackKey, std::vector<long long>{2});
}

TEST_F(TimeAndInputTest, HeldButtonIsDownOnlyOnItsFirstFrame) {
  auto watcher = make("Watcher")->addComponent<BackKeyWatcher>();
  host->tick();
  host->input().setButton("Fire", true);
  host->runFrames(3);
  EXPECT_TRUE(host->input().buttonHeld("Fire"));
  // The release and the new press both fall between frames 4 and 5, so no frame sees the button
  // up. The press still counts as new, which is why frame 5 is recorded beside frame 2.
  host->input().setButton("Fire", false);
  host->input().setButton("Fire", true);
  host->tick();
  EXPECT_EQ(watcher->framesWithFireDown, (std::vector<long long>{2, 5}));
}

TEST_F(TimeAndInputTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
  host->time().setTimeScale(0.25);
  host->runFrames(60);
  // Sixty frames make one real second, and a quarter of it is 0.25 s of game time.
  EXPECT_NEAR(host->time().time(), 0.25, 1e-9);
  EXPECT_NEAR(host->time().unscaledTime(), 1.0, 1e-9);
  // A negative scale is held at zero, so game time cannot run backwards.
  host->time().setTimeScale(-3.0);
  EXPECT_EQ(host->time().timeScale(), 0.0f);
}

TEST_F(TimeAndInputTest, PhysicsStepsFollowGameTimeAndSeeTheFixedStepAsDelta) {
  auto clock = make("Clock")->addComponent<PhysicsClock>();
  host->tick();  // first frame: onFirstFrame, then steps that fit into 1/60 s
  // The steps of the first frame are dropped so that the count below covers exactly the sixty
  // frames that follow.
  clock->deltas.clear();
  host->runFrames(60);  // one second: fifty 0.02 s steps
  EXPECT_EQ(clock->deltas.size(), 50u);
  for (float delta : clock->deltas) EXPECT_FLOAT_EQ(delta, 0.02f);
  host->time().setTimeScale(0.0);
  clock->deltas.clear();
  host->runFrames(30);
  EXPECT_TRUE(clock->deltas.empty()) << "frozen time takes no physics step";
}

TEST_F(TimeAndInputTest, DayOfTheYearComesFromTheInjectedSourceOrTheLocalDate) {
  const int today = host->time().localDayOfYear();
  EXPECT_GE(today, 1);
  EXPECT_LE(today, 366);
  host->time().setDayOfYearSource([] { return 366; });
  EXPECT_EQ(host->time().localDayOfYear(), 366);
  // A null source puts the local date back in use.
  host->time().setDayOfYearSource(nullptr);
  EXPECT_EQ(host->time().localDayOfYear(), today);
}

}  // namespace
