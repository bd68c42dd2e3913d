// The window's loop on SDL's offscreen video driver (a GL window without a
// display) and the dummy audio driver: the game starts, frames run and are
// drawn and presented, and the window's close ends the run.
#include "client/ClientApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "game/GameRunner.h"
#include "platform/engine/Engine.h"
#include "platform/storage/SqliteIntStore.h"
#include "support/FakeOpener.h"
#include "support/TempDir.h"
#include "ui/RateUsButtons.h"

namespace client {
namespace {

// The shipped settings on the desktop, with a save file of the test's own.
game::Settings DesktopSettings(const testing_support::TempDir& folder) {
  game::Settings settings =
      game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
  settings.saveFile = folder.path() / "player.db";
  settings.engine.platform = engine::RuntimePlatform::Desktop;
  return settings;
}

TEST(ClientAppTest, PlaysItsFramesWithKeysPressedWithoutErrors) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir folder;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // A walk and the back key (the quit panel in the menu) wait in the queue.
  for (SDL_Keycode key : {SDLK_w, SDLK_ESCAPE}) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = key;
    SDL_PushEvent(&press);
  }
  std::ostringstream out;
  int code = -1;
  {
    ClientApp app(DesktopSettings(folder), 640, 360, 20);
    code = app.run(out);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_EQ(code, 0) << out.str();
  EXPECT_NE(out.str().find("W A S D move"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("closed after 20 frame(s); 0 error(s) logged"), std::string::npos)
      << out.str();
}

// A pass of the loop that comes late owes the game several frames; a run
// with a frame limit still stops at the limit, however slow the machine.
TEST(ClientAppTest, AFrameLimitHoldsWhenAPassOwesManyFrames) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir folder;
  std::ostringstream out;
  long long observed = 0;
  {
    ClientApp app(DesktopSettings(folder), 320, 180, 3);
    app.setFrameObserver([&](game::GameRunner&) {
      // A stall of a fifth of a second: a dozen frames owed at the next pass.
      if (++observed == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    EXPECT_EQ(app.run(out), 0) << out.str();
  }
  EXPECT_EQ(observed, 3);
  EXPECT_NE(out.str().find("closed after 3 frame(s)"), std::string::npos) << out.str();
}

TEST(ClientAppTest, AddressesTheGameOpensGoToTheDesktopsOpener) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir folder;
  const testing_support::FakeOpener fake;
  const std::string mail = "mailto:support@stagestrike.game?subject=a b;$(touch pwned)";
  std::ostringstream out;
  std::string storePage;  // the game's, read while it runs
  {
    ClientApp app(DesktopSettings(folder), 640, 360, 3);
    int frame = 0;
    app.setFrameObserver([&](game::GameRunner& game) {
      if (++frame != 1) return;
      storePage = game::RateUsButtons::StorePage();
      game.engine().application().openUrl(storePage);
      game.engine().application().openUrl(mail);
    });
    EXPECT_EQ(app.run(out), 0) << out.str();
  }
  const auto calls = fake.waitForCalls(2);
  ASSERT_EQ(calls.size(), 2U);
  ASSERT_FALSE(storePage.empty());
  std::vector<std::vector<std::string>> expected = {{storePage}, {mail}};
  std::vector<std::vector<std::string>> arrived = calls;
  std::sort(arrived.begin(), arrived.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(arrived, expected);
}

TEST(ClientAppTest, AClickOnTheMenusPlayButtonPressesIt) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Play lies at (810, 495) 300 x 105 on the reference canvas: a third of
  // that in a 640 x 360 window. A click beside it presses nothing.
  const struct {
    int x;
    int y;
    bool pressesPlay;
  } cases[] = {{320, 182, true}, {60, 330, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "click at " << c.x << "," << c.y);
    testing_support::TempDir run;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event click{};
      click.type = type;
      click.button.button = SDL_BUTTON_LEFT;
      click.button.x = c.x;
      click.button.y = c.y;
      SDL_PushEvent(&click);
    }
    std::ostringstream out;
    {
      ClientApp app(DesktopSettings(run), 640, 360, 10);
      EXPECT_EQ(app.run(out), 0) << out.str();
    }
    // Play on a fresh install marks the first play in the save at once.
    engine::SqliteIntStore save(run.path() / "player.db");
    EXPECT_EQ(save.getInt("firsTimePlaying", 0), c.pressesPlay ? 1 : 0);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A page drives the loop itself, one pass per animation frame: the passes
// play the frames the time owes until the game quits, and then play and
// draw nothing more.
TEST(ClientAppTest, PassesDrivenFromOutsidePlayUntilTheGameQuits) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir folder;
  std::ostringstream out;
  ClientApp app(DesktopSettings(folder), 320, 180);
  bool started = false;
  app.setStartObserver([&](game::GameRunner& game) {
    started = true;
    EXPECT_GT(game.engine().scenes().sceneCountInBuild(), 0) << "the game is made";
  });
  app.setFrameObserver([&](game::GameRunner& game) {
    if (app.frames() == 5) game.engine().application().quit();
  });
  app.open(out);
  EXPECT_TRUE(started) << "told before the game starts";
  int passes = 0;
  while (app.pass()) {
    ASSERT_LT(++passes, 100000) << "the passes never end";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(app.frames(), 5);
  EXPECT_FALSE(app.pass());
  EXPECT_EQ(app.frames(), 5) << "no frame after the quit";
  EXPECT_EQ(app.close(out), 0) << out.str();
  EXPECT_NE(out.str().find("closed after 5 frame(s); 0 error(s) logged"), std::string::npos)
      << out.str();
}

TEST(ClientAppTest, TheWindowsCloseEndsTheRun) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir folder;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  std::ostringstream out;
  int code = -1;
  {
    ClientApp app(DesktopSettings(folder), 640, 360, 100000);
    code = app.run(out);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_EQ(code, 0) << out.str();
  EXPECT_NE(out.str().find("closed after 0 frame(s)"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace client
