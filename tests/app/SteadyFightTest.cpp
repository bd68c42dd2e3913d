// A steady fight allocates nothing once warm: a level with a dozen enemies
// around a player who fires without pause, nobody able to die and no gun
// running dry, played for a long while with every heap allocation of the
// process counted (this test program counts them, as the benchmarks do).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "ads/AnalyticsManager.h"
#include "core/Locator.h"
#include "game/content/InterfaceContent.h"
#include "game/content/LevelContent.h"
#include "level/LevelHooks.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/PhysicsWorld.h"
#include "support/EngineTest.h"
#include "tools/HeadlessBot.h"

namespace {

class SteadyFightTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    analytics::AnalyticsService::install(std::make_shared<analytics::RecordingAnalytics>());
    kit::CombatHooks::install(std::make_shared<game::LevelHooks>());
    kit::PhysicsWorld::install(*host);
    game::LevelLayout layout;
    layout.arenaHalfSize = 40.0f;
    layout.pistolAmmo = 1 << 30;
    for (int i = 0; i < 12; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / 12.0f;
      layout.enemies.push_back({{12.0f * std::sin(angle), 0.0f, 12.0f * std::cos(angle)}, 1.0e9f});
    }
    // The menu's interface and the services the level reports to, the ads
    // client left out.
    host->scenes().addToBuild("menu", [](engine::Engine& e) {
      engine::Ref<engine::GameObject> services = e.createObject("Services");
      services->addComponent<game::Locator>();
      services->addComponent<game::AnalyticsManager>();
      game::InterfaceContent::BuildInterface(e);
    });
    host->scenes().addToBuild(
        "Level1", [layout](engine::Engine& e) { game::LevelContent::Build(e, layout); });
    host->start();  // the menu, the first scene
    host->tick();
    host->scenes().load("Level1");
    auto player = game::Locator::Get<kit::CharacterDriver>();
    ASSERT_TRUE(player.exists());
    player->gameObject().getComponent<kit::CharacterVitality>()->takesDamage = false;
    for (const auto& actor : kit::CombatActor::actors()) {
      for (auto& slot : actor->gameObject().getComponent<kit::CharacterDriver>()->weapons) {
        if (auto gun = slot.gun()) gun->ammoCount = 1 << 30;
      }
    }
  }
  void TearDown() override {
    kit::CombatHooks::install(nullptr);
    analytics::AnalyticsService::install(nullptr);
  }

  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      bot.Steer(*host);
      host->tick();
    }
  }

  game::HeadlessBot bot;
};

TEST_F(SteadyFightTest, AllocatesNothingOnceWarm) {
  play(600);  // pools grown, routines recycled
  const std::size_t sounds = host->audio().playCount();
  const std::uint64_t before = bench_support::AllocationCounter::total();
  play(20000);  // five and a half minutes of play
  EXPECT_EQ(bench_support::AllocationCounter::total() - before, 0u);
  // The fight was a fight: the guns went on firing, each shot heard.
  EXPECT_GT(host->audio().playCount(), sounds + 1000);
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

}  // namespace
