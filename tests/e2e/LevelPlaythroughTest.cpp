// A level played headless from its first frame to the level-complete panel:
// the menu's Play press, the background load, a player who aims at the
// nearest enemy and keeps firing, real shots with pooled projectiles, the
// ammunition pop-up when the pistol runs dry, the switch to the rifle, the
// stars stored and the log lines in order. And every item of the power-up
// table in a level: each power-up changes it, each weapon variant comes to
// hand with the extra damage and its own icon on the HUD.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "ads/AnalyticsManager.h"
#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "game/content/InterfaceContent.h"
#include "game/content/LevelContent.h"
#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "level/PoolingManager.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Image.h"
#include "platform/engine/Transform.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/GrenadeGauge.h"
#include "platform/kit/HealthGauge.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/kit/ProjectileMover.h"
#include "support/EngineTest.h"
#include "support/SimulatedAdsServices.h"
#include "tools/HeadlessBot.h"
#include "ui/GameplayReferences.h"
#include "ui/RateUsButtons.h"
#include "ui/UIManager.h"
#include "weapons/PowerUpTable.h"
#include "weapons/WeaponManager.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// A small fixed level for both playthroughs, with three enemies ahead of the player.
game::LevelLayout TestLevel() {
  game::LevelLayout layout;
  layout.level = game::Levels::Level1;
  layout.threeStarsTime = 40.0f;
  layout.twoStarsTime = 80.0f;
  layout.playerStart = {0.0f, 0.0f, -10.0f};
  layout.pistolAmmo = 3;  // runs dry during the fight, whatever the random draws
  layout.rifleAmmo = 150;
  // At 25 damage a hit, a 40-health enemy takes two hits, so the three need six. That is more than
  // three pistol rounds can give, which forces the switch to the rifle.
  layout.enemies = {
      {{0.0f, 0.0f, 6.0f}, 40.0f}, {{7.0f, 0.0f, 8.0f}, 40.0f}, {{-7.0f, 0.0f, 8.0f}, 40.0f}};
  using Kind = game::LevelLayout::PickupKind;
  // One pickup of each kind, placed 20 units out on both axes, well off the straight line from the
  // player to the enemies.
  layout.pickups = {{Kind::Health, {20.0f, 0.0f, -20.0f}, 25},
                    {Kind::Ammo, {-20.0f, 0.0f, -20.0f}, 24, game::WeaponType::Pistol},
                    {Kind::Weapon,
                     {20.0f, 0.0f, 20.0f},
                     0,
                     game::WeaponType::Pistol,
                     game::WeaponPickupType::VoidGun}};
  return layout;
}

// What a power-up may change in a level that has run its first frames: each
// character's speed, health and guns (every gun's numbers, hidden ones too)
// and which of the interface's objects are shown. Places and clocks are
// left out, so the same stored flags give the same text.
std::string LevelState(const engine::Engine& host) {
  std::ostringstream out;
  for (const auto& driver : host.findObjectsOfType<kit::CharacterDriver>()) {
    out << driver->gameObject().name() << " speed " << driver->moveSpeed;
    if (auto vitality = driver->getComponent<kit::CharacterVitality>()) {
      out << " health " << vitality->health << "/" << vitality->maxHealth;
    }
    out << "\n";
    for (const auto& gun : driver->gameObject().getComponentsInChildren<kit::Firearm>(true)) {
      out << "  " << gun->gameObject().name() << " damage " << gun->damage << " shots " << gun->clip
          << "/" << gun->clipSize << "/" << gun->ammoCount << " rate " << gun->fireRate << " range "
          << gun->range << "\n";
    }
  }
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> open = {
      {"", engine::Ref<engine::GameObject>(game::Locator::Get<game::UIManager>()->gameObject())}};
  while (!open.empty()) {
    auto [path, object] = open.back();
    open.pop_back();
    path += "/" + object->name();
    out << path << (object->activeSelf() ? " shown" : " hidden") << "\n";
    for (const auto& child : object->children()) open.emplace_back(path, child);
  }
  return out.str();
}

class LevelPlaythroughTest : public testing_support::EngineTest {
 protected:
  // Analytics, combat hooks, physics and ads are all installed before the host starts, because the
  // scenes built from then on use them. After start and one frame the menu is up, and the tests
  // look for its UIManager straight away.
  void SetUp() override {
    analytics = std::make_shared<analytics::RecordingAnalytics>();
    analytics::AnalyticsService::install(analytics);
    kit::CombatHooks::install(std::make_shared<game::LevelHooks>());
    kit::PhysicsWorld::install(*host);
    adsServices = std::make_unique<testing_support::SimulatedAdsServices>(*host);
    host->scenes().addToBuild("menu", [](engine::Engine& e) {
      game::InterfaceContent::BuildServices(e);
      game::InterfaceContent::BuildInterface(e);
    });
    host->scenes().addToBuild("Level1",
                              [](engine::Engine& e) { game::LevelContent::Build(e, TestLevel()); });
    host->start();
    host->tick();
  }
  // The hooks and the analytics are installed through static calls and would otherwise carry over
  // into the next test. The ads services were built on the host and are released while it still
  // exists.
  void TearDown() override {
    kit::CombatHooks::install(nullptr);
    analytics::AnalyticsService::install(nullptr);
    adsServices.reset();
  }

  // Loads Level1 afresh through the interface and runs its first frames
  // (the health factor is applied there); returns the new player.
  engine::Ref<kit::CharacterDriver> StartLevel1() {
    auto before = game::Locator::Get<kit::CharacterDriver>();
    game::Locator::Get<game::UIManager>()->LoadLevelWithName("Level1");
    for (int i = 0; i < 300; ++i) {
      host->tick();
      auto player = game::Locator::Get<kit::CharacterDriver>();
      if (host->scenes().activeScene().name == "Level1" && player.exists() &&
          !(before.exists() && player.identity() == before.identity())) {
        host->runFrames(3);
        return player;
      }
    }
    ADD_FAILURE() << "Level1 did not load";
    return {};
  }

  // Shared with the installed service, so the test can read back the event names that the game
  // recorded.
  std::shared_ptr<analytics::RecordingAnalytics> analytics;
  std::unique_ptr<testing_support::SimulatedAdsServices> adsServices;
};

using game::PowerUpTable;

// Each power-up of the table, granted alone, changes something in a level:
// one whose flag no level hook (nor the HUD) reads is paid for and does
// nothing.
TEST_F(LevelPlaythroughTest, EveryPowerUpOfTheTableChangesTheLevelItIsGrantedFor) {
  const auto grantOnly = [](const PowerUpTable::Row* granted) {
    for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
      if (row.effect != PowerUpTable::Effect::Equips) row.key->Write(&row == granted ? 1 : 0);
    }
  };
  grantOnly(nullptr);
  ASSERT_TRUE(StartLevel1().exists());
  const std::string plain = LevelState(*host);
  ASSERT_TRUE(StartLevel1().exists());
  ASSERT_EQ(LevelState(*host), plain) << "the same flags give the same level";
  int powerUps = 0;
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.effect == PowerUpTable::Effect::Equips) continue;
    SCOPED_TRACE(std::string(engine::nameOf(row.item)));
    ++powerUps;
    grantOnly(&row);
    ASSERT_TRUE(StartLevel1().exists());
    EXPECT_TRUE(LevelState(*host) != plain) << "granted, it changes nothing in the level";
  }
  EXPECT_EQ(powerUps, 4);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Each weapon variant of the table, stored as the one carried, comes to hand
// in its slot with the extra damage on it, and its bar on the HUD shows the
// picture of its tile on the power-up panel.
TEST_F(LevelPlaythroughTest, EveryVariantOfTheTableComesToHandWithTheExtraDamageAndItsIcon) {
  auto gameplay = game::Locator::Get<game::UIManager>()->Gameplay();
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.effect != PowerUpTable::Effect::Equips) continue;
    SCOPED_TRACE(row.look.name);
    const bool pistol = row.weapon == game::WeaponType::Pistol;
    const std::size_t slot = pistol ? 0 : 1;
    PowerUpTable::CarriedOf(row.weapon).key->Write(row.variant);
    float damage[2] = {0.0f, 0.0f};
    for (const bool extra : {false, true}) {
      game::StoredKeys::ExtraDamageEnabled.Write(extra ? 1 : 0);
      auto player = StartLevel1();
      ASSERT_TRUE(player.exists());
      auto loadout = player->getComponent<game::WeaponManager>();
      ASSERT_EQ(player->weapons.at(slot).weaponObject.identity(), ((*loadout).*row.gun).identity());
      damage[extra] = player->weapons.at(slot).gun()->damage;
      const auto& bar = pistol ? gameplay->revolverAmmoBar : gameplay->rifleAmmoBar;
      ASSERT_TRUE(bar->icon->sprite);
      EXPECT_EQ(bar->icon->sprite->name, row.look.sprite);
    }
    EXPECT_FLOAT_EQ(damage[1], damage[0] * game::PowerUpReferences::extraDamageIncrease);
    PowerUpTable::CarriedOf(row.weapon).key->Write(0);
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(LevelPlaythroughTest, PlayerFightsFromTheFirstFrameToTheLevelCompletePanel) {
  // Taken in the menu and used through the whole test: the interface outlives the change to
  // Level1.
  auto ui = game::Locator::Get<game::UIManager>();
  ASSERT_TRUE(ui.exists());
  ASSERT_TRUE(ui->MainMenu()->activeSelf());
  ui->PlayButtonLoadScene();  // a fresh install: straight to Level1
  // The press only starts a background load, so frames must run until the scene becomes active.
  // The limit of 200 turns a stuck load into a failed check.
  for (int i = 0; i < 200 && host->scenes().activeScene().name != "Level1"; ++i) host->tick();
  ASSERT_EQ(host->scenes().activeScene().name, "Level1");
  EXPECT_FALSE(ui->Loading()->activeSelf());
  EXPECT_TRUE(ui->Gameplay()->gameObject().activeSelf());
  EXPECT_EQ(ui->Gameplay()->LevelName()->text, "Stage 1");

  auto player = game::Locator::Get<kit::CharacterDriver>();
  ASSERT_TRUE(player.exists());
  auto manager = game::Locator::Get<game::GameManager>();
  ASSERT_TRUE(manager.exists());
  auto adManager = ui->UIAdManager();
  auto pools = game::Locator::Get<game::PoolingManager>();

  bool ammoPopUpSeen = false;
  game::HeadlessBot bot;
  // Measured on the game clock, which advances with tick, so the limit does not depend on the
  // speed of the machine.
  const double giveUpAt = host->time().time() + 120.0;
  while (!ui->LevelComplete()->activeSelf() && host->time().time() < giveUpAt) {
    // The bot acts before the frame runs, so that frame already sees its input.
    bot.Steer(*host);
    host->tick();
    // Looked at in every frame, because the pop-up closes again once the rifle is in hand and a
    // check after the fight would miss it.
    if (adManager->ammoAdButton->activeSelf()) ammoPopUpSeen = true;
  }

  ASSERT_TRUE(ui->LevelComplete()->activeSelf()) << "the fight did not end within two minutes";
  EXPECT_FALSE(ui->Gameplay()->gameObject().activeSelf());
  EXPECT_TRUE(ammoPopUpSeen) << "the empty pistol opens the ammunition pop-up";
  EXPECT_EQ(bot.weaponSwitches(), 1) << "from the empty pistol to the rifle";
  EXPECT_EQ(player->currentWeapon(), 2);
  EXPECT_FALSE(adManager->adDisplayed) << "the rifle's ammunition closed the pop-up again";
  EXPECT_EQ(manager->enemyCount, 0);
  EXPECT_TRUE(manager->enemiesList.empty());
  EXPECT_FALSE(player->gameObject().getComponent<kit::CharacterVitality>()->isDead);
  // The pistol's shots flew as pooled projectiles to their targets.
  int flown = 0;
  for (const auto& copy : pools->List(game::PoolingManager::Kind::Bullet)) {
    // A copy keeps its travelled distance after its flight, so shots can still be counted once the
    // fight is over. Copies that were never fired stay at zero.
    if (copy->getComponent<kit::ProjectileMover>()->travelled > 0.0f) ++flown;
  }
  EXPECT_GT(flown, 0);
  EXPECT_EQ(pools->List(game::PoolingManager::Kind::Bullet).size(), 20u)
      << "the warm pool was enough: no copy was added during the fight";

  // The rating depends on how long the fight took, against the 40 and 80 second limits of the
  // layout, so any rating from 1 to 3 is accepted. The expected log lines are then built from the
  // stored number, which ties log and save together.
  const int stars = game::StoredKeys::LevelStars(game::Levels::Level1).Read();
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 3);
  const std::string saved = "saved " + std::to_string(stars) + " stars on level Level1";
  const std::string turning = "turning on " + std::to_string(stars) + " stars";
  std::vector<std::string> story;
  // Keeps only the lines of this story and drops other information messages. The exact match then
  // demands three kills, the save and the star display in that order, with no repeats.
  for (const std::string& line : log->messages(engine::LogLevel::Info)) {
    if (line == "killed enemy" || line == saved || line == turning) story.push_back(line);
  }
  EXPECT_THAT(story, ElementsAre("killed enemy", "killed enemy", "killed enemy", saved, turning));
  // The streamed part runs only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(errors().empty()) << errors().front();

  const auto names = analytics->names();
  EXPECT_THAT(names, Contains("Level1Started"));
  EXPECT_THAT(names, Contains("Level1Completed"));
}

// Plays the level that is loading or loaded until its level-complete panel
// shows; returns whether it did within two minutes of game time.
bool FightToTheEnd(engine::Engine& host, game::UIManager& ui) {
  // Does nothing when Level1 is already active. A caller that reloads the level must first wait
  // for the old panel to close.
  for (int i = 0; i < 200 && host.scenes().activeScene().name != "Level1"; ++i) host.tick();
  // A new bot for each fight, so nothing it remembers carries over from an earlier run.
  game::HeadlessBot bot;
  const double giveUpAt = host.time().time() + 120.0;
  while (!ui.LevelComplete()->activeSelf() && host.time().time() < giveUpAt) {
    bot.Steer(host);
    host.tick();
  }
  return ui.LevelComplete()->activeSelf();
}

TEST_F(LevelPlaythroughTest, EveryPowerUpShowsInTheLevelAndTheRateUsPanelWaitsForClose) {
  // The power-ups are stored before Play is pressed, so they are in place when the level is built.
  for (const game::StoredKey& key :
       {game::StoredKeys::SpeedEnabled, game::StoredKeys::ExtraDamageEnabled,
        game::StoredKeys::ExtraHealthEnabled, game::StoredKeys::GrenadeEnabled}) {
    key.Write(1);
  }
  auto ui = game::Locator::Get<game::UIManager>();
  ui->PlayButtonLoadScene();
  for (int i = 0; i < 200 && host->scenes().activeScene().name != "Level1"; ++i) host->tick();
  ASSERT_EQ(host->scenes().activeScene().name, "Level1");
  host->tick();  // first frames: the health factor is applied there

  auto player = game::Locator::Get<kit::CharacterDriver>();
  // One factor of 1.2 applies throughout: speed 5 becomes 6, damage 25 and 15 become 30 and 18,
  // and health 100 becomes 120.
  EXPECT_FLOAT_EQ(player->moveSpeed, 5.0f * 1.2f);
  EXPECT_FLOAT_EQ(player->weapons[0].gun()->damage, 25.0f * 1.2f);
  EXPECT_FLOAT_EQ(player->weapons[1].gun()->damage, 15.0f * 1.2f);
  auto vitality = player->gameObject().getComponent<kit::CharacterVitality>();
  EXPECT_FLOAT_EQ(vitality->maxHealth, 100.0f * 1.2f);
  for (const auto& enemy : game::Locator::Get<game::GameManager>()->enemiesList) {
    // The enemies' health grows by the same factor, from 40 to 48, so at 30 damage a hit they
    // still take two hits.
    EXPECT_FLOAT_EQ(enemy->getComponent<kit::CharacterVitality>()->maxHealth, 40.0f * 1.2f);
  }
  EXPECT_TRUE(ui->Gameplay()->healthBar->extraHealthFill->activeSelf());
  EXPECT_TRUE(ui->Gameplay()->grenadeBar->gameObject().activeSelf());
  EXPECT_TRUE(log->contains("Enabling extra health bar"));

  ASSERT_TRUE(FightToTheEnd(*host, *ui));
  auto rateUs = ui->RateUs();
  EXPECT_TRUE(rateUs->activeSelf()) << "never dismissed: offered after the level";
  // Five seconds of game time show that the panel does not close by itself.
  host->runFor(5.0);
  EXPECT_TRUE(rateUs->activeSelf()) << "it waits for the player";
  // Closing also stores 1 under RateUs, which is what keeps the panel away after the second run.
  rateUs->getComponent<game::RateUsButtons>()->Close();
  EXPECT_FALSE(rateUs->activeSelf());
  EXPECT_EQ(game::StoredKeys::RateUs.Read(), 1);

  // The next run of the level no longer offers it.
  ui->LoadLevelWithName("Level1");
  // Level1 is still the active scene's name and the old level-complete panel is still open.
  // Without this wait FightToTheEnd would find the panel showing and return true before the second
  // fight had begun.
  for (int i = 0; i < 200 && ui->LevelComplete()->activeSelf(); ++i) host->tick();
  ASSERT_TRUE(FightToTheEnd(*host, *ui));
  EXPECT_FALSE(rateUs->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
