// The desktop client's cost of one picture: the menu, and Level12 in full
// fight with the HUD, the radar and the enemy markers, on SDL's software
// renderer (`MenuPicture`, `LevelPicture`: the 2D canvas on a picture in
// memory) and on OpenGL ES 3.0 (`MenuPictureGl`, `LevelPictureGl`: the
// window's and the screenshot runs' canvas, here on the offscreen driver,
// Mesa's llvmpipe without a GPU; glFinish is timed so the GL's own work
// counts). The GL pictures also report their draw calls per frame. The game
// runs headless on the desktop with a save of its own; the picture is
// 1280 x 720, the window's first size.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "client/GameView.h"
#include "client/GlCanvas.h"
#include "client/GlContext.h"
#include "client/SceneView.h"
#include "client/SdlCanvas.h"
#include "client/TextCache.h"
#include "core/Levels.h"
#include "game/GameRunner.h"
#include "game/Settings.h"
#include "platform/engine/Engine.h"
#include "tools/HeadlessBot.h"
#include "tools/HeadlessRunner.h"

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
    runner_ = std::make_unique<game::HeadlessRunner>(std::move(settings));
    std::ostringstream report;
    runner_->RunHeadless(30, report);
  }
  ~Game() {
    runner_.reset();
    std::filesystem::remove_all(folder_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  game::HeadlessRunner& runner() { return *runner_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<game::HeadlessRunner> runner_;
};

// The game on the menu, or two seconds into Level12's fight: the enemies
// are coming, shots are in the air.
void Prepare(Game& game, bool inLevel) {
  if (!inLevel) return;
  engine::Engine& host = game.runner().engine();
  game::HeadlessBot bot;
  host.scenes().load(game::LevelName(game::Levels::Level12));
  for (int i = 0; i < 120; ++i) {
    bot.Steer(host);
    host.tick();
  }
}

void DrawPicture(benchmark::State& state, bool inLevel) {
  Game game;
  Prepare(game, inLevel);
  Picture picture;
  if (!picture.renderer()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  client::SdlCanvas canvas(picture.renderer());
  client::GameView view(canvas, client::TextCache::findFont(),
                        std::make_unique<client::SceneView>());
  view.draw(game.runner());  // the text cache warm
  for (auto _ : state) {
    view.draw(game.runner());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void DrawPictureGl(benchmark::State& state, bool inLevel) {
  Game game;
  Prepare(game, inLevel);
  std::optional<client::GlContext> gl;
  try {
    gl.emplace(client::GlContext::Mode::Offscreen, 1280, 720);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  client::GlCanvas canvas(*gl);
  client::GameView view(canvas, client::TextCache::findFont(),
                        std::make_unique<client::SceneView>());
  view.draw(game.runner());  // the text cache warm
  glFinish();
  for (auto _ : state) {
    view.draw(game.runner());
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = canvas.drawCalls();
}

void MenuPicture(benchmark::State& state) {
  DrawPicture(state, false);
}
BENCHMARK(MenuPicture)->Unit(benchmark::kMillisecond);

void LevelPicture(benchmark::State& state) {
  DrawPicture(state, true);
}
BENCHMARK(LevelPicture)->Unit(benchmark::kMillisecond);

void MenuPictureGl(benchmark::State& state) {
  DrawPictureGl(state, false);
}
// Wall time: llvmpipe draws on threads of its own.
BENCHMARK(MenuPictureGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void LevelPictureGl(benchmark::State& state) {
  DrawPictureGl(state, true);
}
BENCHMARK(LevelPictureGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
