/*
 * Drives the game's ad pop-ups through a built interface and checks what opening, closing and the
 * back key do to them, to the level's pause and to scene loads. A test calls the pop-up component
 * directly or presses the back key for one frame, then reads the pop-up objects, the displayed
 * flag, the pause state and the load history. The level is optional: a test that asks for the
 * pause state must call makeLevel() first, because paused() reads the objects made there. The
 * table covers orders of calls with no frame between them; the single tests cover the back key,
 * play without a level and a second instance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Locator.h"
#include "level/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/kit/Rigidbody.h"
#include "ui/InterfaceFixture.h"

namespace ui_testing {
namespace {

class UIAdManagerTest : public InterfaceFixture {
 protected:
  void SetUp() override { ui = makeInterface(); }

  // A level controller with one listed enemy, kept still (hidden) so that
  // only the pause primitive acts on it; kept across loads so its state can
  // be read after leaving the level.
  void makeLevel() {
    Ref<GameObject> holder = make("LevelHolder");
    // Enemy and level both hang under this one holder, so keeping it keeps the two together.
    host->keepAcrossLoads(*holder);
    enemy = make("Enemy", &*holder);
    enemyDriver = enemy->addComponent<kit::CharacterDriver>();
    enemy->addComponent<kit::Rigidbody>();
    enemy->addComponent<engine::Animator>();
    Ref<GameObject> object = make("Level", &*holder);
    // Hidden before the controller is added, so the component never sits on an active object.
    object->setActive(false);
    level = object->addComponent<game::GameManager>();
    // The enemy must be in this list for the pause to reach its driver, which is the half that
    // paused() compares with the timer.
    level->enemiesList.push_back(enemy);
  }

  // Paused means both halves of the pause primitive.
  bool paused() const {
    const bool timer = level->PauseTimer();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
    // returns bool. On a mismatch the test fails but still goes on with the timer's answer.
    EXPECT_EQ(timer, !enemyDriver->enabled()) << "timer and bodies paused apart";
    return timer;
  }

  void pressBack() {
    host->input().pressBackKey();
    // One frame and no more, so what a test sees afterwards is the work of the frame that got the
    // key.
    host->tick();
  }

  InterfaceRig ui;
  Ref<game::GameManager> level;
  Ref<GameObject> enemy;
  Ref<kit::CharacterDriver> enemyDriver;
};

// One row of the table: the calls to make in order, then the state expected once the last has run.
// The booleans are read in the order of the column heading above the rows.
struct PopUpCase {
  const char* name;
  std::vector<std::function<void(game::UIAdManager&)>> steps;
  bool ammo, death, rental, adDisplayed, paused;
};

using Step = std::function<void(game::UIAdManager&)>;
const Step EnableAmmo = [](game::UIAdManager& ads) { ads.EnableAmmoPopUp(); };
const Step DisableAmmo = [](game::UIAdManager& ads) { ads.DisableAmmoPopUp(); };
const Step EnableDeath = [](game::UIAdManager& ads) { ads.EnableDeathPopUp(); };
const Step DisableDeath = [](game::UIAdManager& ads) { ads.DisableDeathPopUp(); };
// The weapon is arbitrary here, as the table checks the pop-up and not its offer; another test
// covers the weapon.
const Step EnableRental = [](game::UIAdManager& ads) {
  ads.EnableWeaponPickupPopUp(game::WeaponPickupType::VoidGun);
};
const Step DisableRental = [](game::UIAdManager& ads) { ads.DisableWeaponPickupPopUp(); };

class PopUps : public UIAdManagerTest, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PopUps, OpenCloseFlagAndPauseTheLevel) {
  const PopUpCase& c = GetParam();
  makeLevel();
  // No tick between the steps or after them, so the expectations hold for the calls themselves and
  // not for a later frame.
  for (const Step& step : c.steps) step(*ui.popUps);
  EXPECT_EQ(ui.ammoPopUp->activeSelf(), c.ammo);
  EXPECT_EQ(ui.deathPopUp->activeSelf(), c.death);
  EXPECT_EQ(ui.rentalPopUp->activeSelf(), c.rental);
  EXPECT_EQ(ui.popUps->adDisplayed, c.adDisplayed);
  // Pause follows the pop-ups that are still open, not the flag: after rental, death, death
  // closed, the flag is false while the level stays paused.
  EXPECT_EQ(paused(), c.paused);
  EXPECT_TRUE(errors().empty());
}

// The last argument names each test after its row. GoogleTest needs those names to be unique and
// made of letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PopUps,
    ::testing::Values(
        //                                          ammo   death  rental shown  paused
        PopUpCase{"AmmoNeverPauses", {EnableAmmo}, true, false, false, true, false},
        PopUpCase{"AmmoClosed", {EnableAmmo, DisableAmmo}, false, false, false, false, false},
        PopUpCase{"DeathReplacesAmmo", {EnableAmmo, EnableDeath}, false, true, false, true, true},
        PopUpCase{
            "RefilledGunDuringDeath", {EnableDeath, DisableAmmo}, false, true, false, true, true},
        PopUpCase{"Revived", {EnableDeath, DisableDeath}, false, false, false, false, false},
        PopUpCase{"Rental", {EnableRental}, false, false, true, true, true},
        PopUpCase{"RentalClosed", {EnableRental, DisableRental}, false, false, false, false, false},
        // One flag: closing the rental clears it though the ammo pop-up is up.
        PopUpCase{"RentalOverAmmo",
                  {EnableAmmo, EnableRental, DisableRental},
                  true,
                  false,
                  false,
                  false,
                  false},
        // The rental pop-up still holds the level paused after the death one closes.
        PopUpCase{"DeathClosedDuringRental",
                  {EnableRental, EnableDeath, DisableDeath},
                  false,
                  false,
                  true,
                  false,
                  true},
        PopUpCase{"RentalClosedDuringDeath",
                  {EnableDeath, EnableRental, DisableRental},
                  false,
                  true,
                  false,
                  false,
                  true}),
    [](const ::testing::TestParamInfo<PopUpCase>& info) { return std::string(info.param.name); });

TEST_F(UIAdManagerTest, TheRentalPopUpOffersTheWeaponItWasOpenedFor) {
  ui.popUps->EnableWeaponPickupPopUp(game::WeaponPickupType::LaserSniper);
  EXPECT_EQ(ui.rental->currentPopUpWeapon, game::WeaponPickupType::LaserSniper);
  EXPECT_EQ(SpriteName(ui.rental->weaponIcon), "rentLaserSniper");
}

TEST_F(UIAdManagerTest, OutsideALevelThePopUpsStillOpenAndClose) {
  // Guards the premise: with a controller registered, the test would pass without trying the case
  // it is about.
  ASSERT_FALSE(game::Locator::Get<game::GameManager>());
  ui.popUps->EnableDeathPopUp();
  EXPECT_TRUE(ui.deathPopUp->activeSelf());
  ui.popUps->DisableDeathPopUp();
  ui.popUps->EnableWeaponPickupPopUp(game::WeaponPickupType::EnergyGun);
  ui.popUps->DisableWeaponPickupPopUp();
  EXPECT_FALSE(ui.deathPopUp->activeSelf());
  EXPECT_FALSE(ui.rentalPopUp->activeSelf());
  EXPECT_FALSE(ui.popUps->adDisplayed);
  EXPECT_TRUE(errors().empty());
}

TEST_F(UIAdManagerTest, BackKeyClosesTheRentalPopUpAndResumesTheLevel) {
  makeLevel();
  ui.popUps->EnableWeaponPickupPopUp(game::WeaponPickupType::VoidGun);
  // A frame without the key comes first, to show that the pop-up closes because of the key and not
  // because a frame went by.
  host->tick();
  EXPECT_TRUE(ui.rentalPopUp->activeSelf()) << "no back key, no change";

  pressBack();
  EXPECT_FALSE(ui.rentalPopUp->activeSelf());
  EXPECT_FALSE(ui.popUps->adDisplayed);
  EXPECT_FALSE(paused());
  // Closing the rental stays in the level, unlike the death pop-up, whose back key loads a scene.
  EXPECT_TRUE(host->scenes().loadHistory().empty());
}

TEST_F(UIAdManagerTest, BackKeyOnTheDeathPopUpResumesAndLeavesForLevelSelect) {
  makeLevel();
  ui.popUps->EnableDeathPopUp();
  pressBack();
  EXPECT_FALSE(ui.deathPopUp->activeSelf());
  // Read after the scene change, which works because makeLevel() keeps its objects across loads.
  EXPECT_FALSE(paused());
  EXPECT_EQ(host->scenes().loadHistory(), std::vector<std::string>{"Lvl_Select"});
  EXPECT_EQ(host->scenes().activeScene().name, "Lvl_Select");
  EXPECT_TRUE(errors().empty());
}

TEST_F(UIAdManagerTest, BackKeyWithRentalAndDeathOpenClosesBothInOneFrame) {
  makeLevel();
  ui.popUps->EnableWeaponPickupPopUp(game::WeaponPickupType::EnergyGun);
  ui.popUps->EnableDeathPopUp();
  pressBack();
  EXPECT_FALSE(ui.rentalPopUp->activeSelf());
  EXPECT_FALSE(ui.deathPopUp->activeSelf());
  EXPECT_FALSE(paused());
  // Comparing the whole history also shows that closing two pop-ups with one press loads the scene
  // once.
  EXPECT_EQ(host->scenes().loadHistory(), std::vector<std::string>{"Lvl_Select"});
}

TEST_F(UIAdManagerTest, BackKeyLeavesTheAmmoPopUpAlone) {
  ui.popUps->EnableAmmoPopUp();
  pressBack();
  EXPECT_TRUE(ui.ammoPopUp->activeSelf());
  EXPECT_TRUE(ui.popUps->adDisplayed);
  EXPECT_TRUE(host->scenes().loadHistory().empty());
}

TEST_F(UIAdManagerTest, ASecondInstanceRemovesItsOwnObjectAtOnce) {
  Ref<GameObject> other = make("MoreAdPopUps");
  Ref<GameObject> otherPopUp = make("AmmoPopUp", &*other);
  Ref<game::UIAdManager> second = other->addComponent<game::UIAdManager>();
  // Checked before the tick: the object has to be gone when addComponent returns, and its child
  // pop-up with it.
  EXPECT_FALSE(other.exists());
  EXPECT_FALSE(otherPopUp.exists());
  // The newcomer must not have taken over the static instance or the locator's entry on its way
  // out.
  EXPECT_EQ(game::UIAdManager::instance, ui.popUps);
  EXPECT_EQ(game::Locator::Get<game::UIAdManager>(), ui.popUps);
  // A frame later the first instance must still be there, so removing the second did not take it
  // along.
  host->tick();
  EXPECT_TRUE(ui.popUps.exists());
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace ui_testing
