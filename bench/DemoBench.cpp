// A whole demo run, headless on the simulated clock: boot, the menus, the
// level select, the loads and the twelve levels fought by the bot, every
// road on the way, on a fresh save each time. Reports the game time the
// run simulates per second of wall time.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/GameDemo.h"

namespace {

void BM_DemoWholeGame(benchmark::State& state) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "stagestrike-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  const std::filesystem::path folder = pattern;
  const std::filesystem::path settings =
      std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml";
  double gameSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each run is a new start of the app: a game of its own, in a world of
    // its own.
    std::filesystem::remove_all(folder / "data");
    state.ResumeTiming();
    game::DemoOptions options;
    options.settings = settings;
    options.dataDir = folder / "data";
    std::ostringstream out;
    game::GameDemo demo(options, out);
    if (demo.Run() != 0) {
      const std::string report = out.str();
      state.SkipWithError(report.substr(report.rfind("The demo failed")).c_str());
      break;
    }
    gameSeconds += demo.simulatedSeconds();
  }
  // Game seconds per wall second: how many times faster than real time.
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DemoWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
