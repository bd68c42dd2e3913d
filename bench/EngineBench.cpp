// The cost of a frame over many components, and of a locator lookup.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/Transform.h"

namespace {

// Writes its transform on every frame, so a tick over many of these pays for the callback and for
// a rotation change.
struct Spinner : engine::Component {
  float angle = 0.0f;
  void onFrame() override {
    angle += 90.0f * engine().time().deltaTime();
    transform().setLocalEulerAngles({0.0f, angle, 0.0f});
  }
};

// A type of its own, so that the timed lookup asks for something none of the Spinners can match.
struct Service : engine::Component {};

void FrameOverSpinningObjects(benchmark::State& state) {
  engine::Engine host;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) host.createObject("Spinner")->addComponent<Spinner>();
  // Two untimed ticks keep first-frame work out of the time and of the allocation count read next.
  host.tick();
  host.tick();
  const std::uint64_t before = bench_support::AllocationCounter::total();
  for (auto _ : state) host.tick();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCounter::total() - before) /
                         static_cast<double>(state.iterations()));
  // Makes the rate per object: 500 iterations over 1000 objects count as 500,000 items, so the
  // three sizes can be compared.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameOverSpinningObjects)->Arg(100)->Arg(1000)->Arg(10000);

void LocatorGetAmongTenServices(benchmark::State& state) {
  engine::Engine host;
  host.createObject("Services")->addComponent<game::Locator>();
  // Nine registrations here and the Service added last make the ten.
  for (int i = 0; i < 9; ++i) {
    auto other = host.createObject("Other")->addComponent<Spinner>();
    game::Locator::Add(other.tryGet(), false);
  }
  auto service = host.createObject("Service")->addComponent<Service>();
  game::Locator::Add(service.tryGet(), false);
  for (auto _ : state) benchmark::DoNotOptimize(game::Locator::Get<Service>());
}
BENCHMARK(LocatorGetAmongTenServices);

void InstantiateTemplateWithChildren(benchmark::State& state) {
  engine::Engine host;
  auto templ = host.createObject("Bullet");
  templ->setActive(false);
  templ->addComponent<Spinner>();
  host.createObject("Trail", templ.tryGet())->addComponent<Spinner>();
  for (auto _ : state) {
    // The tick is timed too, so the figure covers copy, destruction and a whole frame.
    auto copy = host.instantiate(*templ);
    host.destroyImmediate(*copy);
    host.tick();
  }
}
BENCHMARK(InstantiateTemplateWithChildren);

}  // namespace

namespace {

struct Flasher : engine::Component {
  int shown = 0;
  // The delay is taken by value, so it lives in the coroutine's own frame and outlasts the call
  // that started it.
  engine::TimedRoutine Flash(float delay) {
    co_await engine::WaitSeconds{delay};
    ++shown;
  }
  // Starts a new routine without waiting for earlier ones, so they overlap: at 60 ticks a second,
  // 0.05 s spans three frames, which leaves about three waiting per component and about 150 for
  // the fifty below.
  void onFrame() override { startRoutine(Flash(0.05f)); }
};

void RoutineStartedEveryFrame(benchmark::State& state) {
  engine::Engine host;
  for (int i = 0; i < 50; ++i) host.createObject("Gun")->addComponent<Flasher>();
  host.runFrames(30);  // warm: routine frames and entries recycled
  const std::uint64_t before = bench_support::AllocationCounter::total();
  for (auto _ : state) host.tick();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench_support::AllocationCounter::total() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(RoutineStartedEveryFrame);

}  // namespace
