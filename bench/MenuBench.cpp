// The menu's idle frame, headless: its interface and services loaded and
// settled, nobody touching the screen.
#include <benchmark/benchmark.h>

#include "AdsHost.h"
#include "AllocationCounter.h"
#include "game/content/InterfaceContent.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Engine.h"

namespace {

void MenuIdleFrame(benchmark::State& state) {
  {
    engine::Engine host;
    analytics::AnalyticsService::install(std::make_shared<analytics::RecordingAnalytics>());
    bench_support::AdsHost ads(host);
    host.scenes().addToBuild("menu", [](engine::Engine& e) {
      game::InterfaceContent::BuildServices(e);
      game::InterfaceContent::BuildInterface(e);
    });
    host.start();
    host.runFrames(600);  // settled: the ads client set up, the pop-ups gone
    const std::uint64_t before = bench_support::AllocationCounter::total();
    for (auto _ : state) host.tick();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCounter::total() - before) /
                           static_cast<double>(state.iterations()));
  }
}
BENCHMARK(MenuIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
