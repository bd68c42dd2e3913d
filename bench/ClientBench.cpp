// The desktop client's cost of one picture, on SDL's software renderer (the
// slowest path it has, and the one the screenshot checks use): the menu, and
// Level12 in full fight with the HUD, the radar and the enemy markers. The
// game runs headless on the desktop with a save of its own; the picture is
// 1280 x 720, the window's first size.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameRunner.h"
#include "app/HeadlessBot.h"
#include "app/Settings.h"
#include "client/GameView.h"
#include "client/TextCache.h"
#include "core/Levels.h"

namespace {

// A 1280 x 720 picture in memory with a software renderer on it.
class Picture {
 public:
  Picture() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  }
  ~Picture() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The game on the desktop with a fresh save in a folder of its own.
class Game {
 public:
  Game() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stagestrike-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    game::Settings settings =
        game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
    settings.saveFile = folder_ / "player.db";
    settings.engine.platform = engine::RuntimePlatform::Desktop;
    runner_ = std::make_unique<game::GameRunner>(std::move(settings));
    std::ostringstream report;
    runner_->RunHeadless(30, report);
  }
  ~Game() {
    runner_.reset();
    std::filesystem::remove_all(folder_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  game::GameRunner& runner() { return *runner_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<game::GameRunner> runner_;
};

void DrawPicture(benchmark::State& state, bool inLevel) {
  Game game;
  engine::Engine& host = game.runner().engine();
  game::HeadlessBot bot;
  if (inLevel) {
    std::ostringstream report;
    host.scenes().load(game::LevelName(game::Levels::Level12));
    // Two seconds in: the enemies are coming, shots are in the air.
    for (int i = 0; i < 120; ++i) {
      bot.Steer(host);
      host.tick();
    }
  }
  Picture picture;
  if (!picture.renderer()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  client::GameView view(picture.renderer(), client::TextCache::findFont());
  view.draw(game.runner());  // the text cache warm
  for (auto _ : state) {
    view.draw(game.runner());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void MenuPicture(benchmark::State& state) {
  DrawPicture(state, false);
}
BENCHMARK(MenuPicture)->Unit(benchmark::kMillisecond);

void LevelPicture(benchmark::State& state) {
  DrawPicture(state, true);
}
BENCHMARK(LevelPicture)->Unit(benchmark::kMillisecond);

}  // namespace
