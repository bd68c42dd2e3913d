// The game as the desktop client runs it, for the client's tests and
// benchmarks: the shipped settings on the desktop platform, a fresh save in
// a folder of its own (gone with the object), booted headless to the menu.
// `fight` loads a level and lets the headless bot play it. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "core/Levels.h"
#include "game/GameRunner.h"
#include "game/Settings.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "tools/HeadlessBot.h"
#include "tools/HeadlessRunner.h"

namespace client_test {

class DesktopGame {
 public:
  DesktopGame() {
    game::Settings settings =
        game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
    settings.saveFile = folder_.path() / "player.db";
    settings.engine.platform = engine::RuntimePlatform::Desktop;
    runner_ = std::make_unique<game::HeadlessRunner>(std::move(settings));
    std::ostringstream report;
    runner_->RunHeadless(30, report);
  }
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  game::HeadlessRunner& runner() { return *runner_; }
  engine::Engine& engine() { return runner_->engine(); }

  // Loads `level`, then `frames` frames of the bot fighting it, with
  // `afterEach` after every frame.
  void fight(game::Levels level, int frames, const std::function<void()>& afterEach = {}) {
    engine().scenes().load(game::LevelName(level));
    for (int i = 0; i < frames; ++i) step(afterEach);
  }
  // One more frame of the bot's fight.
  void step(const std::function<void()>& afterEach = {}) {
    bot_.Steer(engine());
    engine().tick();
    if (afterEach) afterEach();
  }

 private:
  testing_support::TempDir folder_;  // outlives the runner, which holds the save open
  std::unique_ptr<game::HeadlessRunner> runner_;
  game::HeadlessBot bot_;
};

}  // namespace client_test
