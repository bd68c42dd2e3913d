// The headless frame loop under the demo, the scenario runner and the boot
// check: rounding game time to frames, the frame hook, waiting with a time
// limit, taps by path and the bot's fight.
#include "tools/GameDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "game/GameRunner.h"
#include "game/Settings.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "tools/HeadlessBot.h"
#include "tools/HeadlessRunner.h"

using ::testing::HasSubstr;

namespace {

// Each test starts a whole game without a window, on an empty save of its own, and drives it
// through the runner's driver.
class GameDriverTest : public ::testing::Test {
 protected:
  GameDriverTest() {
    // The save path must be set before the runner is built from these settings.
    settings.saveFile = dir.path() / "player.db";
    runner = std::make_unique<game::HeadlessRunner>(settings);
    runner->engine().start();
  }
  game::GameDriver& driver() { return runner->driver(); }

  testing_support::TempDir dir;
  game::Settings settings;
  // Declared last, so it is destroyed first, while the folder with its open save still exists.
  std::unique_ptr<game::HeadlessRunner> runner;
};

// A part of a frame counts as a whole one: 1.01 s is 60.6 frames and gives 61. 0.6 s must stay at
// 36, so a tiny rounding error in the division may not add a frame. Zero and negative times run
// none.
TEST_F(GameDriverTest, GameTimeIsRoundedUpToWholeFrames) {
  struct Case {
    double seconds;
    int frames;
  };
  // At the usual step of 1/60 s.
  for (const Case& c : {Case{0.0, 0}, Case{-1.0, 0}, Case{1.0 / 60.0, 1}, Case{0.001, 1},
                        Case{0.6, 36}, Case{1.0, 60}, Case{1.01, 61}, Case{10.0, 600}}) {
    EXPECT_EQ(driver().FramesFor(c.seconds), c.frames) << c.seconds << " s";
  }
}

TEST_F(GameDriverTest, EveryFrameRunsTheHookAndCountsItsGameTime) {
  int hooks = 0;
  driver().setFrameHook([&] { ++hooks; });
  const long long before = runner->engine().time().frameCount();
  driver().Seconds(0.5);
  driver().Back();
  // Half a second is 30 frames, and Back runs one more.
  EXPECT_EQ(hooks, 31);
  EXPECT_EQ(runner->engine().time().frameCount() - before, 31);
  EXPECT_NEAR(driver().secondsRun(), 31.0 / 60.0, 1e-9);
}

TEST_F(GameDriverTest, AnErrorInTheHookEndsTheLoopThatRanIt) {
  int hooks = 0;
  driver().setFrameHook([&] {
    if (++hooks == 3) throw std::runtime_error("broken");
  });
  EXPECT_THROW(driver().Frames(10), std::runtime_error);
  // The third of ten frames throws, and no frame runs after it.
  EXPECT_EQ(hooks, 3);
}

TEST_F(GameDriverTest, WaitingStopsWhenTheConditionHoldsOrAtTheTimeLimit) {
  int frames = 0;
  driver().setFrameHook([&] { ++frames; });
  // The condition holds for one frame only, so it must be checked after each frame or the wait
  // would run on to its limit.
  EXPECT_TRUE(driver().RunUntil([&] { return frames == 5; }, 1.0));
  EXPECT_EQ(frames, 5);
  frames = 0;
  EXPECT_FALSE(driver().RunUntil([] { return false; }, 0.5));
  EXPECT_EQ(frames, 30);
  frames = 0;
  // UntilScene returns an empty text when the scene came, otherwise the reason, here with the
  // scene it is still in. A quarter of a second is 15 frames.
  EXPECT_THAT(driver().UntilScene("Level9", 0.25), HasSubstr("still \"menu\""));
  EXPECT_EQ(frames, 15);
}

TEST_F(GameDriverTest, ATapByPathSaysWhyItWasNotTaken) {
  driver().Frames(2);
  struct Case {
    const char* path;
    const char* why;
  };
  // Three different reasons: no such object, an object that can't be tapped, and a button that
  // exists but is not shown. Tap returns an empty text only when the tap was taken.
  for (const Case& c : {
           Case{"Interface/GameplayCanvas/MainMenu/Nowhere", "Nowhere"},
           Case{"Interface/GameplayCanvas/MainMenu", "has no button or toggle"},
           // Under a panel that is not shown.
           Case{"Interface/BackButtonCanvas/QuitPanel/ContinueButton", "did not take the tap"},
       }) {
    EXPECT_THAT(driver().Tap(c.path), HasSubstr(c.why)) << c.path;
  }
  // Play, as a person taps it: the first level of a fresh install loads.
  EXPECT_EQ(driver().Tap("Interface/GameplayCanvas/MainMenu/PlayButton"), "");
  EXPECT_EQ(driver().UntilScene("Level1", 10.0), "");
}

TEST_F(GameDriverTest, TheBotFightsTheFirstLevelToItsEnd) {
  driver().Frames(2);
  ASSERT_EQ(driver().Tap("Interface/GameplayCanvas/MainMenu/PlayButton"), "");
  ASSERT_EQ(driver().UntilScene("Level1", 10.0), "");
  const game::GameDriver::LevelReading start = driver().ReadLevel();
  ASSERT_TRUE(start.found);
  EXPECT_FALSE(start.complete);
  EXPECT_GT(start.enemiesLeft, 0);

  game::HeadlessBot bot;
  float clearSeconds = -1.0f;
  // The reading is the level's state at the end, while the clear time comes back through the
  // reference.
  const game::GameDriver::LevelReading end = driver().FightLevel(bot, 120.0, clearSeconds);
  EXPECT_TRUE(end.complete);
  EXPECT_EQ(end.enemiesLeft, 0);
  EXPECT_GT(end.shots, start.enemiesLeft);
  EXPECT_GT(clearSeconds, 0.0f);
  // The level's timer may be read after the clear but never before it.
  EXPECT_LE(clearSeconds, end.timer);
  EXPECT_GE(end.starsForTime, 1);
}

TEST_F(GameDriverTest, AFightStopsWhenToldTo) {
  driver().Frames(2);
  ASSERT_EQ(driver().Tap("Interface/GameplayCanvas/MainMenu/PlayButton"), "");
  ASSERT_EQ(driver().UntilScene("Level1", 10.0), "");
  game::HeadlessBot bot;
  // Starts at -1 so that the 0 expected below must have been written by FightLevel, its answer for
  // a fight that was not won.
  float clearSeconds = -1.0f;
  int frames = 0;
  // Set only once Level1 is loaded, so that just the frames of the fight are counted.
  driver().setFrameHook([&] { ++frames; });
  const game::GameDriver::LevelReading end =
      driver().FightLevel(bot, 120.0, clearSeconds, [&] { return frames == 10; });
  // The stop condition is asked on each frame, so the fight ends at exactly ten, long before its
  // 120 s limit.
  EXPECT_EQ(frames, 10);
  EXPECT_FALSE(end.complete);
  EXPECT_GT(end.enemiesLeft, 0);
  EXPECT_EQ(clearSeconds, 0.0f);
}

}  // namespace
