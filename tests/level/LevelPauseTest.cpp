// The level is paused, and the player takes no damage, exactly while a panel
// that holds the pause is shown: the pause panel, the death and rental
// pop-ups. Closing one of them never resumes a level another still holds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "level/LevelPause.h"
#include "support/FlushCountingStore.h"
#include "ui/PauseButton.h"
#include "ui/PauseFixture.h"

namespace ui_testing {
namespace {

class LevelPauseTest : public PauseFixture {
 protected:
  void SetUp() override {
    PauseFixture::SetUp();
    loadScene([this] {
      level = makeLevelPieces();
      // On the HUD, which outlives the level as in the game.
      Ref<GameObject> control = make("PauseControl", &level.ui.hud->gameObject());
      panel = make("PausePanel", &*control);
      panel->setActive(false);
      pause = control->addComponent<game::PauseButton>();
      pause->pausePanel = panel;
      level.ui.hud->pausePopUp = panel;
    });
    host->runFor(0.5);
  }

  // Paused in every part, or free in every part; fails the test when the
  // parts disagree.
  bool paused() const {
    const bool timer = level.controller->PauseTimer();
    EXPECT_TRUE(allFrozen(level, timer)) << "the enemies and the timer disagree";
    EXPECT_EQ(level.player->takesDamage, !timer) << "the damage intake and the timer disagree";
    return timer;
  }

  game::UIAdManager& popUps() { return *level.ui.popUps; }

  LevelPieces level;
  Ref<GameObject> panel;
  Ref<game::PauseButton> pause;
};

struct Sequence {
  const char* name;
  std::vector<const char*> steps;
  bool paused;
};

class PauseSequences : public LevelPauseTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(PauseSequences, TheLevelIsPausedExactlyWhileAHoldingPanelIsShown) {
  const std::map<std::string, std::function<void()>> actions{
      {"pause", [&] { pause->Pause(); }},
      {"resume", [&] { pause->Unpause(); }},
      {"death", [&] { popUps().EnableDeathPopUp(); }},
      {"revive", [&] { popUps().DisableDeathPopUp(); }},
      {"rental", [&] { popUps().EnableWeaponPickupPopUp(game::WeaponPickupType::VoidGun); }},
      {"rented", [&] { popUps().DisableWeaponPickupPopUp(); }},
      {"ammo", [&] { popUps().EnableAmmoPopUp(); }},
      {"back", [&] { pressBack(); }},
  };
  for (const char* step : GetParam().steps) {
    SCOPED_TRACE(step);
    actions.at(step)();
    const bool shown = panel->activeInHierarchy() || level.ui.popUps->deathAdButton->activeSelf() ||
                       level.ui.popUps->pickupWeaponPopUp->activeSelf();
    EXPECT_EQ(paused(), shown);
  }
  EXPECT_EQ(paused(), GetParam().paused);
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, PauseSequences,
    ::testing::Values(
        Sequence{"ResumeUnderTheDeathPopUp", {"death", "pause", "resume"}, true},
        Sequence{"ReviveUnderThePausePanel", {"pause", "death", "revive"}, true},
        Sequence{"RentalClosedUnderThePausePanel", {"pause", "rental", "rented"}, true},
        // Back with the rental pop-up open: the pause panel opens on the same
        // press as the pop-up closes, and the level stays paused behind it.
        Sequence{"BackOnTheRentalPopUp", {"rental", "back"}, true},
        Sequence{"BackOnTheRentalPopUpThenBackAgain", {"rental", "back", "back"}, false},
        Sequence{"AmmunitionNeverHolds", {"ammo", "pause", "resume"}, false},
        Sequence{
            "EveryHolderLetGo", {"rental", "death", "pause", "revive", "resume", "rented"}, false}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST_F(LevelPauseTest, ThePauseStartingAsksTheStoreToFlush) {
  testing_support::FlushCountingStore& store =
      testing_support::FlushCountingStore::installIn(*host);
  pause->Pause();
  EXPECT_EQ(store.flushes, 1);
  // A second holder while paused starts no pause.
  popUps().EnableDeathPopUp();
  EXPECT_EQ(store.flushes, 1);
  pause->Unpause();
  EXPECT_EQ(store.flushes, 1);
  popUps().DisableDeathPopUp();
  EXPECT_EQ(store.flushes, 1);
  pause->Pause();
  EXPECT_EQ(store.flushes, 2);
}

TEST_F(LevelPauseTest, AReviveKeepsItsInvincibilityWhenThePauseLetsGo) {
  pause->Pause();
  level.player->makeInvincible(3.0f);
  pause->Unpause();
  EXPECT_FALSE(level.player->takesDamage) << "the invincibility still runs";
  host->runFor(3.5);
  EXPECT_TRUE(level.player->takesDamage);
}

TEST_F(LevelPauseTest, AnInvincibilityEndingDuringAPauseLeavesTheDamageOffUntilTheResume) {
  level.player->takesDamage = false;
  level.player->makeInvincible(1.0f);
  pause->Pause();
  host->runFor(2.0);
  EXPECT_FALSE(level.player->takesDamage) << "still paused";
  pause->Unpause();
  EXPECT_TRUE(level.player->takesDamage);
}

TEST_F(LevelPauseTest, LeavingTheLevelDropsEveryHolderAndTheNextLevelStartsFree) {
  pause->Pause();
  popUps().EnableWeaponPickupPopUp(game::WeaponPickupType::EnergyGun);
  popUps().EnableDeathPopUp();
  host->scenes().addToBuild("Lvl_Select", [](engine::Engine&) {});
  host->scenes().load("Lvl_Select");
  ASSERT_TRUE(pause.exists()) << "the pause control lives on the HUD";
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(popUps().deathAdButton->activeSelf());
  EXPECT_FALSE(popUps().pickupWeaponPopUp->activeSelf());
  EXPECT_FALSE(game::LevelPause::Held());
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
}

}  // namespace
}  // namespace ui_testing
