/*
 * Checks how the HUD's references object ties the bars, counters, sticks and labels to the player,
 * and how stored values choose icons and visible parts. A test stores its values first, then
 * brings the HUD up through a real load of "Level1" or through `showHudWithPlayer`, and reads the
 * widgets' fields afterwards. `Init` does the binding and needs a player to exist, so tests that
 * change a stored value later call it again. The special weapon's bar is driven separately, by
 * `EquipSpecialWeapon`, `ResetEquipWeapons` and scene loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/StoredData.h"
#include "ui/InterfaceFixture.h"

namespace ui_testing {
namespace {

class GameplayReferencesTest : public InterfaceFixture {
 protected:
  // The interface exists from the start, but the player does not: it is made when "Level1" loads,
  // or by `showHudWithPlayer`. Until one of the two has run, `player` is an empty rig.
  void SetUp() override {
    ui = makeInterface();
    content["Level1"] = [this] { player = makePlayer(); };
  }

  // The HUD shown and bound as after a level load, with a player in the
  // start-up scene (no load, so the scene keeps what the test set up).
  void showHudWithPlayer() {
    // The player has to come before `Init`, which binds nothing when it finds none.
    player = makePlayer();
    ui.hud.object->setActive(true);
    ui.hud.refs->Init();
  }

  InterfaceRig ui;
  PlayerRig player;
};

// The variants are stored before the load because the loadout reads them while the level comes up.
// Pistol 2 is the third pistol with the icon "pistolTwo", since variants count from 0; rifle 0 is
// the default one.
TEST_F(GameplayReferencesTest, ALevelLoadBindsEveryWidgetToThePlayerAfterSettingUpItsWeapons) {
  engine::StoredData::setInt("CurrentEquipedPistol", 2);
  engine::StoredData::setInt("CurrentEquipedRifle", 0);
  host->scenes().load("Level1");

  const HudRig& hud = ui.hud;
  ASSERT_TRUE(hud.object->activeSelf());
  const Ref<GameObject> body(player.driver->gameObject());
  EXPECT_EQ(hud.health->target, body);
  EXPECT_EQ(hud.pistolCounter->driver, player.driver);
  EXPECT_EQ(hud.rifleCounter->driver, player.driver);
  EXPECT_EQ(hud.moveStick->input, player.input);
  EXPECT_EQ(hud.aimStick->input, player.input);
  EXPECT_EQ(ui.hud.refs->TouchAiming(), hud.aimStick);
  EXPECT_EQ(hud.pistolBar->driver, player.driver);
  EXPECT_EQ(hud.rifleBar->driver, player.driver);
  // The pistol bar follows the stored third pistol, which the loadout put
  // into slot 0 before the binding.
  EXPECT_EQ(hud.pistolBar->target, player.guns["ThirdPistol"]);
  EXPECT_EQ(hud.rifleBar->target, player.guns["DefaultRifle"]);
  EXPECT_EQ(hud.markers->player, body);
  EXPECT_EQ(hud.grenades->driver, player.driver);
  EXPECT_EQ(SpriteName(hud.pistolBar->icon), "pistolTwo");
  EXPECT_EQ(SpriteName(hud.rifleBar->icon), "defaultRifle");
  EXPECT_EQ(ui.hud.refs->LevelName()->text, "Stage 1");
  EXPECT_TRUE(errors().empty());
}

TEST_F(GameplayReferencesTest, WithoutAPlayerInitBindsNothingAndLogsNothing) {
  ui.hud.object->setActive(true);
  // Shown by hand, so that finding it still shown below proves that `Init` returned without
  // touching it. With a player, `Init` would have set it from the stored power-up.
  ui.hud.grenades->gameObject().setActive(true);
  ui.hud.refs->Init();
  EXPECT_FALSE(ui.hud.health->target.isSet());
  EXPECT_FALSE(ui.hud.pistolBar->driver.isSet());
  EXPECT_FALSE(ui.hud.grenades->driver.isSet());
  EXPECT_TRUE(ui.hud.grenades->gameObject().activeSelf());
  // The icon the bar was built with, so no stored variant was applied either.
  EXPECT_EQ(SpriteName(ui.hud.pistolBar->icon), "PistolBarSceneIcon");
  EXPECT_FALSE(log->contains("Enabling extra health bar"));
  EXPECT_FALSE(log->contains("Disabling extra health bar"));
  EXPECT_TRUE(errors().empty());
}

// One pair of stored variants and the icons expected for it. The two weapons are looked up
// independently: with pistol 3 and rifle 0 the pistol bar keeps its icon while the rifle bar still
// gets "defaultRifle".
struct IconCase {
  int pistol;
  int rifle;
  const char* pistolIcon;
  const char* rifleIcon;
};

class WeaponIcons : public GameplayReferencesTest,
                    public ::testing::WithParamInterface<IconCase> {};

TEST_P(WeaponIcons, MatchTheStoredVariants) {
  const IconCase& c = GetParam();
  engine::StoredData::setInt("CurrentEquipedPistol", c.pistol);
  engine::StoredData::setInt("CurrentEquipedRifle", c.rifle);
  showHudWithPlayer();
  EXPECT_EQ(SpriteName(ui.hud.pistolBar->icon), c.pistolIcon);
  EXPECT_EQ(SpriteName(ui.hud.rifleBar->icon), c.rifleIcon);
}

INSTANTIATE_TEST_SUITE_P(Variants, WeaponIcons,
                         ::testing::Values(IconCase{0, 0, "defaultPistol", "defaultRifle"},
                                           IconCase{1, 2, "pistolOne", "rifleTwo"},
                                           IconCase{2, 1, "pistolTwo", "rifleOne"},
                                           // Unknown variants keep the icon the bar had.
                                           IconCase{7, -1, "PistolBarSceneIcon",
                                                    "RifleBarSceneIcon"},
                                           IconCase{3, 0, "PistolBarSceneIcon", "defaultRifle"}));

// The icon kept is the last one applied, not the one from the scene: variant 1 sets "pistolOne",
// and the `Init` with variant 7 leaves it there.
TEST_F(GameplayReferencesTest, AnUnknownVariantKeepsTheIconOfTheLevelBefore) {
  engine::StoredData::setInt("CurrentEquipedPistol", 1);
  showHudWithPlayer();
  engine::StoredData::setInt("CurrentEquipedPistol", 7);
  ui.hud.refs->Init();
  EXPECT_EQ(SpriteName(ui.hud.pistolBar->icon), "pistolOne");
}

// Only the stored value 1 counts as on; the step with 2 and 2 hides both parts. The steps switch
// each part on and off more than once, so an `Init` that could only show or only hide would fail.
TEST_F(GameplayReferencesTest, ExtraHealthFillAndGrenadeBarFollowTheStoredPowerUpsOnEveryInit) {
  showHudWithPlayer();
  struct Step {
    int extraHealth;
    int grenade;
    bool fillShown;
    bool grenadeShown;
    const char* line;
  };
  const Step steps[] = {
      {1, 0, true, false, "Enabling extra health bar"},
      {0, 1, false, true, "Disabling extra health bar"},
      {1, 1, true, true, "Enabling extra health bar"},
      {2, 2, false, false, "Disabling extra health bar"},
      {0, 1, false, true, "Disabling extra health bar"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message()
                 << "extra health " << step.extraHealth << ", grenade " << step.grenade);
    engine::StoredData::setInt("ExtraHealthEnabled", step.extraHealth);
    engine::StoredData::setInt("GrenadeEnabled", step.grenade);
    // Cleared for each step, so the counts below belong to a single `Init`.
    log->clear();
    ui.hud.refs->Init();
    EXPECT_EQ(ui.hud.extraHealthFill->activeSelf(), step.fillShown);
    EXPECT_EQ(ui.hud.grenades->gameObject().activeSelf(), step.grenadeShown);
    EXPECT_EQ(log->count(step.line), 1u);
    // The extra health line is the whole log of an `Init`; showing or hiding the grenade bar
    // writes nothing.
    EXPECT_EQ(log->messages().size(), 1u);
  }
}

struct SpecialCase {
  game::WeaponPickupType kind;
  const char* gun;   // the special bar's target, by object name
  const char* icon;  // the special bar's icon afterwards
};

class SpecialWeaponBar : public GameplayReferencesTest,
                         public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialWeaponBar, ShowsAllThreeBarsWithTheRentedWeapon) {
  const SpecialCase& c = GetParam();
  showHudWithPlayer();
  // Both bars are hidden first, so finding them shown afterwards is the work of
  // `EquipSpecialWeapon` and not left over from the set-up.
  ui.hud.pistolBar->gameObject().setActive(false);
  ui.hud.rifleBar->gameObject().setActive(false);

  ui.hud.refs->EquipSpecialWeapon(c.kind);

  EXPECT_TRUE(ui.hud.pistolBar->gameObject().activeSelf());
  EXPECT_TRUE(ui.hud.rifleBar->gameObject().activeSelf());
  EXPECT_TRUE(ui.hud.specialBar->gameObject().activeSelf());
  EXPECT_EQ(SpriteName(ui.hud.specialBar->icon), c.icon);
  // The gun is looked up by object name in the player's rig, so the names in the cases must match
  // those `makePlayer` gives.
  EXPECT_EQ(ui.hud.specialBar->target, player.guns[c.gun]);
  EXPECT_EQ(ui.hud.specialBar->driver, player.driver);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialWeaponBar,
    ::testing::Values(SpecialCase{game::WeaponPickupType::EnergyGun, "EnergyGun", "energyGun"},
                      SpecialCase{game::WeaponPickupType::VoidGun, "VoidGun", "voidGun"},
                      SpecialCase{game::WeaponPickupType::LaserSniper, "LaserSniper",
                                  "laserSniper"}));

// `None` shows the two ordinary bars, hides the special one and clears its target. The icon stays
// at "laserSniper", which does no harm to the display while the bar is hidden.
TEST_F(GameplayReferencesTest, PuttingTheSpecialWeaponAwayHidesItsBarAndKeepsItsIcon) {
  showHudWithPlayer();
  ui.hud.refs->EquipSpecialWeapon(game::WeaponPickupType::LaserSniper);
  ui.hud.rifleBar->gameObject().setActive(false);

  ui.hud.refs->EquipSpecialWeapon(game::WeaponPickupType::None);

  EXPECT_TRUE(ui.hud.pistolBar->gameObject().activeSelf());
  EXPECT_TRUE(ui.hud.rifleBar->gameObject().activeSelf());
  EXPECT_FALSE(ui.hud.specialBar->gameObject().activeSelf());
  EXPECT_EQ(SpriteName(ui.hud.specialBar->icon), "laserSniper");
  EXPECT_FALSE(ui.hud.specialBar->target.isSet());
}

// The value 9 matches none of the kinds used here. Visibility and icon stay as set up below, while
// the target goes from the void gun to unset and the driver is bound to the player. Starting with
// a target set is what makes the clearing visible.
TEST_F(GameplayReferencesTest, AnUnknownKindOnlyRebindsTheSpecialBar) {
  showHudWithPlayer();
  ui.hud.rifleBar->gameObject().setActive(false);
  ui.hud.specialBar->gameObject().setActive(true);
  ui.hud.specialBar->target = player.guns["VoidGun"];

  ui.hud.refs->EquipSpecialWeapon(static_cast<game::WeaponPickupType>(9));

  EXPECT_FALSE(ui.hud.rifleBar->gameObject().activeSelf());
  EXPECT_TRUE(ui.hud.specialBar->gameObject().activeSelf());
  EXPECT_EQ(SpriteName(ui.hud.specialBar->icon), "SpecialBarSceneIcon");
  EXPECT_FALSE(ui.hud.specialBar->target.isSet());
  EXPECT_EQ(ui.hud.specialBar->driver, player.driver);
}

TEST_F(GameplayReferencesTest, ResetPutsThePistolAndRifleBarsBackAndTapsThePistolButton) {
  showHudWithPlayer();
  ui.hud.refs->EquipSpecialWeapon(game::WeaponPickupType::EnergyGun);
  ui.hud.pistolBar->gameObject().setActive(false);
  int taps = 0;
  // Counts the clicks that `ResetEquipWeapons` itself triggers on the pistol button; the test
  // never presses it.
  ui.hud.pistolButton->onClick.add(engine::Callback<>(nullptr, "count", [&] { ++taps; }));

  ui.hud.refs->ResetEquipWeapons();

  EXPECT_TRUE(ui.hud.pistolBar->gameObject().activeSelf());
  EXPECT_TRUE(ui.hud.rifleBar->gameObject().activeSelf());
  EXPECT_FALSE(ui.hud.specialBar->gameObject().activeSelf());
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(log->contains("Clcik over weapon button"));
}

TEST_F(GameplayReferencesTest, EverySceneLoadHidesTheSpecialBarWhetherTheHudIsShownOrNot) {
  host->scenes().load("Level1");
  ui.hud.refs->EquipSpecialWeapon(game::WeaponPickupType::EnergyGun);
  // Proves that the bar was up before the load, as the check after it would otherwise pass for a
  // bar that had never been shown.
  ASSERT_TRUE(ui.hud.specialBar->gameObject().activeSelf());

  // The root leaves the HUD as it is for "Tutorial"; the HUD's own handler runs.
  host->scenes().load("Tutorial");
  ASSERT_TRUE(ui.hud.object->activeSelf());
  EXPECT_FALSE(ui.hud.specialBar->gameObject().activeSelf());

  // A level won with a rental in hand hides the HUD; the next level finds
  // the bar hidden and bound to no gun of the level before.
  host->scenes().load("Level1");
  ui.hud.refs->EquipSpecialWeapon(game::WeaponPickupType::VoidGun);
  ASSERT_EQ(ui.hud.specialBar->target, player.guns["VoidGun"]);
  ui.hud.object->setActive(false);
  host->scenes().load("Level12");
  ASSERT_TRUE(ui.hud.object->activeSelf());
  EXPECT_FALSE(ui.hud.specialBar->gameObject().activeSelf());
  EXPECT_FALSE(ui.hud.specialBar->target.isSet());
  EXPECT_TRUE(errors().empty());
}

// One label is handed to all three setters, which shows that they swap the reference only: the old
// timer keeps "0:00" and the new label's text stays empty.
TEST_F(GameplayReferencesTest, TheLabelSettersReplaceTheLabelNotItsText) {
  const Ref<engine::Text> old = ui.hud.refs->Timer();
  old->text = "0:00";
  const Ref<engine::Text> other = make("OtherTimer")->addComponent<engine::Text>();
  ui.hud.refs->SetTimer(other);
  ui.hud.refs->SetEnemiesLeft(other);
  ui.hud.refs->SetLevelName(other);
  EXPECT_EQ(ui.hud.refs->Timer(), other);
  EXPECT_EQ(ui.hud.refs->EnemiesLeft(), other);
  EXPECT_EQ(ui.hud.refs->LevelName(), other);
  EXPECT_EQ(old->text, "0:00");
  EXPECT_EQ(other->text, "");
}

}  // namespace
}  // namespace ui_testing
