// The 3D view's cost of one frame on Mesa's llvmpipe (no graphics card, the
// slowest GL this client meets): Level12 two seconds into the fight, drawn
// at 1280 x 720 on the offscreen driver, with glFinish inside the timing so
// the figure is the GL work done, not just handed over. Reports the draw
// calls a frame. The game runs headless on the desktop with a save of its
// own, built as the client's picture benchmarks build it.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "client/DesktopGame.h"
#include "client/GlContext.h"
#include "client/ThirdPersonView.h"
#include "platform/engine/Engine.h"

namespace {

void ThirdPersonFrame(benchmark::State& state) {
  std::unique_ptr<client::GlContext> gl;
  try {
    gl = std::make_unique<client::GlContext>(client::GlContext::Mode::Offscreen, 1280, 720);
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return;
  }
  client_test::DesktopGame game;
  engine::Engine& host = game.engine();
  client::ThirdPersonView view;
  const glm::vec2 canvas(1920.0f, 1080.0f);
  // Two seconds in: the enemies are coming, shots are in the air.
  game.fight(game::Levels::Level12, 120, [&] { view.follow(host, canvas); });
  // Each timed frame is a game frame and its picture, the game's own share
  // (and its allocations) left out.
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.step();
    state.ResumeTiming();
    const std::uint64_t before = bench_support::AllocationCounter::total();
    view.follow(host, canvas);
    view.drawGl(host, {1280, 720});
    allocations += bench_support::AllocationCounter::total() - before;
    glFinish();
  }
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    state.SkipWithError(("GL error after the frames: " + std::to_string(error)).c_str());
  }
  state.counters["draw_calls"] = view.renderer().drawCalls();
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ThirdPersonFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
