// A level's frame cost in combat, headless: logic and host, no rendering.
// The interface and services of the menu are loaded first, then a level with
// N enemies around a player who fires without pause; nobody can die and no
// gun runs dry, so the fight is steady. Pools are warm, and the ads' start
// is over, before measuring; a steady fight allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "AdsHost.h"
#include "AllocationCounter.h"
#include "core/Locator.h"
#include "game/content/InterfaceContent.h"
#include "game/content/LevelContent.h"
#include "level/LevelHooks.h"
#include "level/PoolingManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/kit/ProjectileMover.h"
#include "tools/HeadlessBot.h"

namespace {

// Counts error lines so a benchmark can refuse to report a broken fight.
class ErrorCount final : public engine::LogSink {
 public:
  void write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error) ++errors;
  }
  int errors = 0;
};

game::LevelLayout ArenaWith(int enemies) {
  game::LevelLayout layout;
  layout.arenaHalfSize = 40.0f + static_cast<float>(enemies) / 10.0f;
  layout.playerStart = {0.0f, 0.0f, 0.0f};
  layout.pistolAmmo = 1 << 30;
  // The hit sounds come from the "dead" pool: one per character at most
  // every half second (LevelHooks::kHitWait), each heard for a second, so a
  // crowd needs up to three at a time per character. A level's layout sets
  // this pool's size the same way; sized for the crowd, the pool never
  // grows during the fight (left at its default, it would keep growing
  // now and then, each time more hits than ever before overlap).
  layout.pools.dead = std::max(layout.pools.dead, 3 * (enemies + 1));
  const float ring = 12.0f;
  for (int i = 0; i < enemies; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
    const float radius = ring + 2.0f * static_cast<float>(i / 24);
    layout.enemies.push_back({{radius * std::sin(angle), 0.0f, radius * std::cos(angle)}, 1.0e9f});
  }
  return layout;
}

class Fight {
 public:
  Fight(int enemies, int extraProjectiles) : host_(engine::EngineConfig{}), ads_(host_) {
    engine::Log::addSink(errors_);
    analytics::AnalyticsService::install(std::make_shared<analytics::RecordingAnalytics>());
    kit::CombatHooks::install(std::make_shared<game::LevelHooks>());
    kit::PhysicsWorld::install(host_);
    host_.scenes().addToBuild("menu", [](engine::Engine& e) {
      game::InterfaceContent::BuildServices(e);
      game::InterfaceContent::BuildInterface(e);
    });
    const game::LevelLayout layout = ArenaWith(enemies);
    host_.scenes().addToBuild(
        "Level1", [layout](engine::Engine& e) { game::LevelContent::Build(e, layout); });
    host_.start();
    host_.tick();
    host_.scenes().load("Level1");
    auto player = game::Locator::Get<kit::CharacterDriver>();
    player->gameObject().getComponent<kit::CharacterVitality>()->takesDamage = false;
    for (const auto& actor : kit::CombatActor::actors()) {
      for (auto& slot : actor->gameObject().getComponent<kit::CharacterDriver>()->weapons) {
        if (auto gun = slot.gun()) gun->ammoCount = 1 << 30;
      }
    }
    LaunchLongFlights(extraProjectiles);
  }
  ~Fight() {
    kit::CombatHooks::install(nullptr);
    analytics::AnalyticsService::install(nullptr);
    engine::Log::removeSink(errors_);
  }

  void Frame() {
    bot_.Steer(host_);
    host_.tick();
  }
  engine::Engine& host() { return host_; }
  int errors() const { return errors_->errors; }

 private:
  // Projectiles that stay in flight for the whole measurement.
  void LaunchLongFlights(int count) {
    auto pools = game::Locator::Get<game::PoolingManager>();
    for (int i = 0; i < count; ++i) {
      engine::Ref<engine::GameObject> copy = pools->GetArrow();
      auto mover = copy->getComponent<kit::ProjectileMover>();
      copy->transform().setPosition({0.0f, 1.0f, 0.0f});
      mover->direction = {std::sin(static_cast<float>(i)), 0.0f, std::cos(static_cast<float>(i))};
      mover->distance = 1.0e9f;
      mover->speed = 0.5f;
      copy->setActive(true);
    }
  }

  std::shared_ptr<ErrorCount> errors_ = std::make_shared<ErrorCount>();
  engine::Engine host_;
  // The menu's services start the ads client, which needs its SDK.
  bench_support::AdsHost ads_;
  game::HeadlessBot bot_;
};

void Measure(benchmark::State& state, int enemies, int projectiles) {
  Fight fight(enemies, projectiles);
  for (int i = 0; i < 600; ++i) fight.Frame();  // warm: pools grown, routines recycled
  // The ads start (consent, initialisation, the first loads) answers in real
  // time, within a second: frames go on a millisecond apart until it is over,
  // so that what is counted below is the fight alone.
  const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < settled) {
    fight.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::uint64_t before = bench_support::AllocationCounter::total();
  for (auto _ : state) fight.Frame();
  const double frames = static_cast<double>(state.iterations());
  const auto allocations = static_cast<double>(bench_support::AllocationCounter::total() - before);
  state.counters["allocs"] = benchmark::Counter(allocations);
  state.counters["allocs/frame"] = benchmark::Counter(allocations / frames);
  state.counters["objects"] = static_cast<double>(fight.host().livingObjectCount());
  if (fight.errors() > 0) state.SkipWithError("the fight logged errors");
}

void SteadyCombatTwelveEnemies(benchmark::State& state) {
  Measure(state, 12, 0);
}
// A fixed 100,000 frames (about half an hour of play), so that the
// allocation count covers a long fight; it should be 0.
BENCHMARK(SteadyCombatTwelveEnemies)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void CombatScaling(benchmark::State& state) {
  Measure(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(CombatScaling)
    ->Args({12, 0})
    ->Args({100, 500})
    ->Args({250, 1000})
    ->Args({500, 2000})
    ->Args({1000, 4000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
