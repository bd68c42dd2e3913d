/*
 * Checks how the loadout manager fills the player's three weapon slots, the first two from the
 * stored pistol and rifle variants and the third from rented special weapons, and how putting a
 * rental away returns to the player's own gun. Tests load a player with its loadout and interface,
 * call the manager, then compare the driver's slots, the shown objects and the HUD. Weapon numbers
 * start at 1 with 0 for an empty hand, while slots are indexed from 0, so weapon 3 sits in slot 2.
 * Switching takes time, so the requested weapon runs ahead of the current one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level/LevelFixture.h"
#include "platform/engine/Callback.h"
#include "platform/engine/StoredData.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponPickupType.h"

namespace level_testing {
namespace {

using game::WeaponPickupType;

// Built by a cast so that it matches none of the kinds the tests name and takes the fallback path.
constexpr auto kUnknownKind = static_cast<WeaponPickupType>(9);

// The other helpers follow player and loadout, so loadPlayer has to run first in each test.
class WeaponManagerTest : public LevelFixture {
 protected:
  // The player with its loadout as the scene places it, and the interface
  // whose HUD the loadout tells about special weapons. Stored variants are
  // written first when given (−1: left absent).
  void loadPlayer(std::int32_t pistol = -1, std::int32_t rifle = -1) {
    if (pistol >= 0) engine::StoredData::setInt("CurrentEquipedPistol", pistol);
    if (rifle >= 0) engine::StoredData::setInt("CurrentEquipedRifle", rifle);
    loadScene([&] {
      ui = makeInterface();
      player = makeCharacter("Player", true);
      loadout = makeLoadout(player);
      pistolHolster = make("PistolHolster", &*player);
    });
    // Set by hand so that a test can tell whether filling the slots leaves the pistol's holster
    // alone. The slot list must already have its first entry once the scene is loaded.
    driver()->weapons[0].holsterObject = pistolHolster;
    host->tick();
  }

  Ref<kit::CharacterDriver> driver() const { return player->getComponent<kit::CharacterDriver>(); }

  // The weapon number `number` drawn, its switch over.
  void hold(int number) {
    // The request alone does not change the hand. Half a second of running covers the switch, and
    // the check makes sure that later steps start from a finished one.
    driver()->selectWeapon(number);
    host->runFor(0.5);
    ASSERT_EQ(driver()->currentWeapon(), number);
  }

  // Names of the loadout objects that are shown.
  std::set<std::string> shown() const {
    // Collected as a set so that tests can compare everything shown at once: an object left
    // visible by mistake fails just like a missing one. The player's pistol holster is not among
    // the objects looked at.
    std::set<std::string> names;
    for (const Ref<GameObject>& object :
         {loadout.defaultPistol, loadout.secondPistol, loadout.thirdPistol, loadout.defaultRifle,
          loadout.secondRifle, loadout.thirdRifle, loadout.defaultRifleHolder,
          loadout.secondRifleHolder, loadout.thirdRifleHolder, loadout.energyGun,
          loadout.laserSniper, loadout.voidGun}) {
      if (object->activeSelf()) names.insert(object->name());
    }
    return names;
  }

  // Gives null for None and for unknown kinds, so callers that look up a component on the result
  // must pass one of the three rentals.
  Ref<GameObject> special(WeaponPickupType kind) const {
    switch (kind) {
      case WeaponPickupType::EnergyGun:
        return loadout.energyGun;
      case WeaponPickupType::VoidGun:
        return loadout.voidGun;
      case WeaponPickupType::LaserSniper:
        return loadout.laserSniper;
      default:
        return nullptr;
    }
  }

  InterfaceRig ui;
  Ref<GameObject> player;
  LoadoutRig loadout;
  Ref<GameObject> pistolHolster;
};

struct VariantCase {
  const char* name;
  std::int32_t pistol, rifle;  // stored; −1 absent
  const char* slot0;
  const char* slot1;
  // Only the rifle has an expected holster per case, because each rifle variant brings its own
  // holder while the pistols share one holster.
  const char* slot1Holster;
  std::set<std::string> shown;
};

class StoredVariants : public WeaponManagerTest,
                       public ::testing::WithParamInterface<VariantCase> {};

TEST_P(StoredVariants, SetUpPutsTheStoredVariantsIntoTheFirstTwoSlots) {
  const VariantCase& c = GetParam();
  loadPlayer(c.pistol, c.rifle);
  loadout.manager->SetUpWeapons();
  const auto& slots = driver()->weapons;
  // Stops the test on a wrong size, since the lines below index up to slot 2.
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].weaponObject->name(), c.slot0);
  // Changing the pistol variant replaces the gun in the slot but not the holster set by the
  // fixture.
  EXPECT_EQ(slots[0].holsterObject, pistolHolster);
  EXPECT_EQ(slots[1].weaponObject->name(), c.slot1);
  EXPECT_EQ(slots[1].holsterObject->name(), c.slot1Holster);
  // The third slot stays empty until a special weapon is equipped.
  EXPECT_FALSE(slots[2].weaponObject.isSet());
  EXPECT_EQ(shown(), c.shown);
  // Filling the slots does not draw anything: the requested weapon is still the empty hand.
  EXPECT_EQ(driver()->requestedWeapon(), 0);
}

// The two stored numbers act independently: pistol 2 with rifle 1 gives ThirdPistol in slot 0 and
// SecondRifle with SecondRifleHolder in slot 1. Absent keys behave like 0, and a pistol number
// such as 7 falls back to the default. The function at the end turns each name into the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredVariants,
    ::testing::Values(VariantCase{"NothingStored",
                                  -1,
                                  -1,
                                  "DefaultPistol",
                                  "DefaultRifle",
                                  "DefaultRifleHolder",
                                  {"DefaultPistol", "DefaultRifle", "DefaultRifleHolder"}},
                      VariantCase{"DefaultPistolThirdRifle",
                                  0,
                                  2,
                                  "DefaultPistol",
                                  "ThirdRifle",
                                  "ThirdRifleHolder",
                                  {"DefaultPistol", "ThirdRifle", "ThirdRifleHolder"}},
                      VariantCase{"SecondPistolDefaultRifle",
                                  1,
                                  0,
                                  "SecondPistol",
                                  "DefaultRifle",
                                  "DefaultRifleHolder",
                                  {"SecondPistol", "DefaultRifle", "DefaultRifleHolder"}},
                      VariantCase{"ThirdPistolSecondRifle",
                                  2,
                                  1,
                                  "ThirdPistol",
                                  "SecondRifle",
                                  "SecondRifleHolder",
                                  {"ThirdPistol", "SecondRifle", "SecondRifleHolder"}},
                      VariantCase{"OutOfRangeKeepsTheDefaults",
                                  7,
                                  -3,
                                  "DefaultPistol",
                                  "DefaultRifle",
                                  "DefaultRifleHolder",
                                  {"DefaultPistol", "DefaultRifle", "DefaultRifleHolder"}}),
    [](const ::testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

struct SpecialCase {
  WeaponPickupType kind;
  const char* object;
  const char* hudIcon;
};

class SpecialWeapons : public WeaponManagerTest,
                       public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialWeapons, EquippingPutsItInHandAndPuttingAwayGoesBack) {
  const SpecialCase& c = GetParam();
  loadPlayer();
  // The pistol is fully drawn first, so weapon 1 is the one to go back to.
  hold(1);
  loadout.manager->EquipSpecialWeapon(c.kind);

  EXPECT_EQ(driver()->weapons[2].weaponObject, special(c.kind));
  // CurrentWeapon gives the number remembered for the way back, not the gun being drawn, which is
  // why it is 1 while the driver is already asked for 3.
  EXPECT_EQ(loadout.manager->CurrentWeapon(), 1);
  EXPECT_EQ(driver()->requestedWeapon(), 3);
  // Taken before any time runs: slot, visible objects and HUD change within the call itself, and
  // only the hand follows later.
  const std::set<std::string> visible = shown();
  EXPECT_TRUE(visible.count(c.object));
  for (const char* pistol : {"DefaultPistol", "SecondPistol", "ThirdPistol"}) {
    EXPECT_FALSE(visible.count(pistol)) << pistol;
  }
  for (const char* other : {"EnergyGun", "VoidGun", "LaserSniper"}) {
    // The conversion to std::string makes this a comparison of text; two plain character pointers
    // would be compared by address.
    if (std::string(other) != c.object) {
      EXPECT_FALSE(visible.count(other)) << other;
    }
  }
  EXPECT_TRUE(ui.specialBar->gameObject().activeSelf());
  EXPECT_EQ(ui.specialBar->icon->sprite->name, c.hudIcon);
  EXPECT_EQ(ui.specialBar->target, special(c.kind)->getComponent<kit::Firearm>());

  host->runFor(0.5);
  EXPECT_EQ(driver()->gunInHand(), special(c.kind)->getComponent<kit::Firearm>());

  // None puts the rental away. The request and the HUD change at once, with the pistol's bar back
  // and the special bar no longer pointing at a gun; the hand is checked after the switch has had
  // its time.
  loadout.manager->EquipSpecialWeapon(WeaponPickupType::None);
  EXPECT_EQ(driver()->requestedWeapon(), 1);
  EXPECT_FALSE(ui.specialBar->gameObject().activeSelf());
  EXPECT_TRUE(ui.pistolBar->gameObject().activeSelf());
  EXPECT_FALSE(ui.specialBar->target);
  host->runFor(0.5);
  EXPECT_EQ(driver()->currentWeapon(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialWeapons,
    ::testing::Values(SpecialCase{WeaponPickupType::EnergyGun, "EnergyGun", "hudEnergyGun"},
                      SpecialCase{WeaponPickupType::VoidGun, "VoidGun", "hudVoidGun"},
                      SpecialCase{WeaponPickupType::LaserSniper, "LaserSniper", "hudLaserSniper"}));

// However the rentals come, putting the last one away goes back to the
// pistol or rifle the player chose before them.
struct ReturnCase {
  const char* name;
  int held;            // weapon number drawn before the first rental
  bool stillDrawing;   // the first rental comes while `held` is being drawn
  int askedInBetween;  // weapon number asked for just before each later rental (0: none)
  std::vector<WeaponPickupType> rentals;
  // Weapon number expected to be remembered and then drawn again once None is equipped.
  int back;
};

// GoogleTest finds this by its name and parameter type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const ReturnCase& c, std::ostream* os) {
  *os << c.name;
}

class RentalsInARow : public WeaponManagerTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(RentalsInARow, PuttingTheLastAwayGoesBackToThePlayersOwnGun) {
  const ReturnCase& c = GetParam();
  loadPlayer();
  if (c.stillDrawing) {
    driver()->selectWeapon(c.held);
    // A single tick leaves the draw unfinished, so the current weapon is still 0. The manager has
    // to remember the weapon asked for; remembering the current one would lead back to an empty
    // hand.
    host->tick();
    ASSERT_EQ(driver()->currentWeapon(), 0);
  } else {
    hold(c.held);
  }
  for (std::size_t i = 0; i < c.rentals.size(); ++i) {
    // Skipped for the first rental. In the case that holds 2 and asks for 1 between two rentals,
    // the later request replaces the rifle as the player's choice, so the way back leads to 1.
    if (i > 0 && c.askedInBetween > 0) {
      driver()->selectWeapon(c.askedInBetween);
      host->tick();
    }
    loadout.manager->EquipSpecialWeapon(c.rentals[i]);
    host->runFor(0.5);
    ASSERT_EQ(driver()->gunInHand(), special(c.rentals[i])->getComponent<kit::Firearm>());
  }
  // When a second rental arrives, the weapon in use is number 3, the special slot itself. That
  // number must not be remembered: with the rifle held first and two rentals after it, the answer
  // stays 2.
  EXPECT_EQ(loadout.manager->CurrentWeapon(), c.back);

  loadout.manager->EquipSpecialWeapon(WeaponPickupType::None);
  EXPECT_EQ(driver()->requestedWeapon(), c.back);
  host->runFor(0.5);
  // Turns the weapon number into a slot index: weapon 2 is in slot 1.
  EXPECT_EQ(driver()->gunInHand(), driver()->weapons[c.back - 1].gun());
  EXPECT_FALSE(ui.specialBar->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RentalsInARow,
    ::testing::Values(ReturnCase{"SecondWhileTheFirstIsInHand",
                                 2,
                                 false,
                                 0,
                                 {WeaponPickupType::EnergyGun, WeaponPickupType::LaserSniper},
                                 2},
                      ReturnCase{"ThreeFromThePistol",
                                 1,
                                 false,
                                 0,
                                 {WeaponPickupType::EnergyGun, WeaponPickupType::VoidGun,
                                  WeaponPickupType::LaserSniper},
                                 1},
                      ReturnCase{
                          "DuringTheOpeningDraw", 1, true, 0, {WeaponPickupType::VoidGun}, 1},
                      ReturnCase{"SecondWhileReachingForThePistol",
                                 2,
                                 false,
                                 1,
                                 {WeaponPickupType::EnergyGun, WeaponPickupType::VoidGun},
                                 1}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

TEST_F(WeaponManagerTest, UnknownKindActsLikeNoneAndChangesNoObject) {
  loadPlayer();
  hold(1);
  // Taken while the pistol is held, so the later comparison shows that neither the pistol nor a
  // special weapon was switched on or off.
  const std::set<std::string> before = shown();
  loadout.manager->EquipSpecialWeapon(kUnknownKind);
  // Nothing was equipped before: the weapon number remembered is 0.
  EXPECT_EQ(driver()->requestedWeapon(), 0);
  EXPECT_EQ(shown(), before);
  // The unknown kind must not leave anything in the special slot either, and the HUD keeps its
  // special bar hidden.
  EXPECT_FALSE(driver()->weapons[2].weaponObject.isSet());
  EXPECT_FALSE(ui.specialBar->gameObject().activeSelf());
}

TEST_F(WeaponManagerTest, SpecialWeaponGunsByKind) {
  loadPlayer();
  for (WeaponPickupType kind :
       {WeaponPickupType::EnergyGun, WeaponPickupType::VoidGun, WeaponPickupType::LaserSniper}) {
    // Asked without equipping anything first: the lookup depends only on the kind, not on what is
    // in the slot or the hand.
    EXPECT_EQ(loadout.manager->GetSpecialWeapon(kind), special(kind)->getComponent<kit::Firearm>());
  }
  EXPECT_FALSE(loadout.manager->GetSpecialWeapon(WeaponPickupType::None).isSet());
  EXPECT_FALSE(loadout.manager->GetSpecialWeapon(kUnknownKind).isSet());
}

TEST_F(WeaponManagerTest, EquipWeaponEmptiesTheHandAndShowsTheDefaultPistol) {
  loadPlayer();
  hold(2);
  // Every object is first put into the opposite of the expected state, so each check below needs a
  // change made by EquipWeapon and cannot pass on the state left by loading.
  for (const Ref<GameObject>& object : {loadout.energyGun, loadout.laserSniper, loadout.voidGun,
                                        loadout.secondPistol, loadout.thirdPistol}) {
    object->setActive(true);
  }
  loadout.defaultPistol->setActive(false);

  loadout.manager->EquipWeapon();
  // The rifle's number is remembered although the hand is sent to 0, so what is remembered and
  // what is requested differ after this call.
  EXPECT_EQ(loadout.manager->CurrentWeapon(), 2);
  EXPECT_EQ(driver()->requestedWeapon(), 0);
  const std::set<std::string> visible = shown();
  // The default pistol is shown even though the rifle was held; showing its object is separate
  // from drawing it.
  EXPECT_TRUE(visible.count("DefaultPistol"));
  for (const char* hidden :
       {"EnergyGun", "LaserSniper", "VoidGun", "SecondPistol", "ThirdPistol"}) {
    EXPECT_FALSE(visible.count(hidden)) << hidden;
  }
}

TEST_F(WeaponManagerTest, ListensToSceneLoadsOnlyWhileEnabled) {
  loadPlayer();
  // A second callback built from the same method and object must compare equal to the one the
  // manager registered, as contains looks it up by that.
  const auto handler = engine::Callback<engine::Scene, engine::LoadMode>::bind<
      &game::WeaponManager::OnLevelFinishedLoading>(&*loadout.manager);
  EXPECT_TRUE(host->scenes().sceneLoaded().contains(handler));
  // Disabling must remove the handler, or a disabled manager would still be called on scene loads.
  loadout.manager->setEnabled(false);
  EXPECT_FALSE(host->scenes().sceneLoaded().contains(handler));
}

}  // namespace
}  // namespace level_testing
