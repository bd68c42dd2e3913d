/*
 * Checks what health, ammunition and weapon pickups do to the character that touches them. SetUp
 * builds a level with a player, an enemy and a plain rock; place puts a pickup on a trigger
 * volume, and touch reports the contact and ends the frame. A pickup that was used is destroyed,
 * so its reference turning false is how a test sees that it was taken. A refused pickup keeps a
 * true reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/AmmoPickup.h"
#include "level/GameManager.h"
#include "level/HealthPickup.h"
#include "level/LevelFixture.h"
#include "level/WeaponPickup.h"
#include "weapons/WeaponPickupType.h"
#include "weapons/WeaponType.h"

namespace level_testing {
namespace {

class PickupsTest : public LevelFixture {
 protected:
  // A level with the interface, the level controller with one enemy, and
  // the player carrying its loadout (default pistol: clip 6, ammunition 6).
  void SetUp() override {
    LevelFixture::SetUp();
    loadScene([&] {
      ui = makeInterface();
      makeRadar();
      Ref<GameObject> container = make("Enemies");
      enemy = makeCharacter("Enemy", false, {0.0f, 0.0f, 80.0f}, &*container);
      enemy->addComponent<TestCollider>();
      level = make("Level")->addComponent<game::GameManager>();
      level->enemyContainer = container;
      player = makeCharacter("Player", true);
      player->addComponent<TestCollider>();
      loadout = makeLoadout(player);
      Ref<kit::Firearm> pistol = loadout.defaultPistol->getComponent<kit::Firearm>();
      // Starting counts are fixed here, so a pickup of 24 gives 6 + 24 = 30 in the ammunition
      // test.
      pistol->clip = 6;
      pistol->ammoCount = 6;
      rock = make("Rock");
      rock->addComponent<TestCollider>();
    });
    host->tick();
  }

  template <typename T>
  Ref<T> place(const char* name) {
    Ref<GameObject> object = make(name);
    object->addComponent<TestCollider>()->isTrigger = true;
    return object->addComponent<T>();
  }

  // `who` enters the pickup's volume; the frame then ends.
  void touch(const engine::Component& pickup, const Ref<GameObject>& who) {
    // The contact is delivered by hand, so where the two objects stand plays no part. The object
    // passed as who must carry a TestCollider, because the reference is dereferenced here.
    host->deliverContact(pickup.gameObject(), *who->getComponent<TestCollider>());
    host->tick();
  }

  // Reads the driver's slots at the time of the call, so it follows a test that replaces them. The
  // slot has to exist, and to hold a gun if the result is dereferenced.
  Ref<kit::Firearm> gunIn(std::size_t slot) const {
    return player->getComponent<kit::CharacterDriver>()->weapons[slot].gun();
  }

  InterfaceRig ui;
  Ref<GameObject> enemy;
  Ref<GameObject> player;
  Ref<GameObject> rock;
  LoadoutRig loadout;
  Ref<game::GameManager> level;
};

TEST_F(PickupsTest, HealthGoesToThePlayerUncappedAndThePickupGoes) {
  Ref<kit::CharacterVitality> vitality = player->getComponent<kit::CharacterVitality>();
  vitality->health = 80.0f;
  Ref<game::HealthPickup> pickup = place<game::HealthPickup>("Medkit");
  pickup->healthToAdd = 50;
  touch(*pickup, player);
  // 80 + 50 passes the maximum of 100 and is kept; the maximum itself is not raised.
  EXPECT_EQ(vitality->health, 130.0f);
  EXPECT_EQ(vitality->maxHealth, 100.0f);
  EXPECT_FALSE(pickup);
}

TEST_F(PickupsTest, HealthPickupIgnoresEnemiesAndOtherColliders) {
  Ref<game::HealthPickup> pickup = place<game::HealthPickup>("Medkit");
  pickup->healthToAdd = 50;
  touch(*pickup, enemy);
  touch(*pickup, rock);
  EXPECT_EQ(enemy->getComponent<kit::CharacterVitality>()->health, 100.0f);
  EXPECT_TRUE(pickup);
}

TEST_F(PickupsTest, AmmoGoesToTheCountOfTheFirstGunOfItsType) {
  Ref<game::AmmoPickup> pickup = place<game::AmmoPickup>("PistolAmmo");
  pickup->ammoToAdd = 24;
  pickup->weaponToAddAmmo = game::WeaponType::Pistol;
  const std::int32_t rifleAmmo = gunIn(1)->ammoCount;
  touch(*pickup, player);
  EXPECT_EQ(gunIn(0)->ammoCount, 30);
  EXPECT_EQ(gunIn(0)->clip, 6);
  EXPECT_EQ(gunIn(1)->ammoCount, rifleAmmo);
  EXPECT_FALSE(pickup);
}

TEST_F(PickupsTest, AmmoPassesOverEmptySlotsAndStopsAtTheFirstMatch) {
  Ref<kit::CharacterDriver> driver = player->getComponent<kit::CharacterDriver>();
  // Slot 0 empty, then the rifle, then two pistols.
  driver->weapons = {kit::WeaponSlot{nullptr, nullptr},
                     kit::WeaponSlot{loadout.defaultRifle, loadout.defaultRifleHolder},
                     kit::WeaponSlot{loadout.secondPistol, nullptr},
                     kit::WeaponSlot{loadout.thirdPistol, nullptr}};
  // The search has to pass slot 0, which holds no gun, and slot 1, whose gun is of another type,
  // and then stop at slot 2. Both pistol counts are read beforehand, so the check holds whatever
  // the loadout starts them with.
  const std::int32_t second = gunIn(2)->ammoCount;
  const std::int32_t third = gunIn(3)->ammoCount;
  Ref<game::AmmoPickup> pickup = place<game::AmmoPickup>("PistolAmmo");
  pickup->ammoToAdd = 10;
  pickup->weaponToAddAmmo = game::WeaponType::Pistol;
  touch(*pickup, player);
  EXPECT_EQ(gunIn(2)->ammoCount, second + 10);
  EXPECT_EQ(gunIn(3)->ammoCount, third);
  EXPECT_FALSE(pickup);
}

TEST_F(PickupsTest, AmmoForAGunNotCarriedStays) {
  Ref<kit::CharacterDriver> driver = player->getComponent<kit::CharacterDriver>();
  driver->weapons = {kit::WeaponSlot{loadout.defaultPistol, nullptr}};
  Ref<game::AmmoPickup> pickup = place<game::AmmoPickup>("RifleAmmo");
  pickup->ammoToAdd = 30;
  pickup->weaponToAddAmmo = game::WeaponType::Rifle;
  touch(*pickup, player);
  EXPECT_EQ(gunIn(0)->ammoCount, 6);
  EXPECT_TRUE(pickup);
  // The player does have a driver, so lacking a matching gun must not be logged as lacking a
  // motor.
  EXPECT_FALSE(log->contains("Character Motor not found!"));
}

TEST_F(PickupsTest, AmmoLogsForACollidersWithoutADriverAndIgnoresEnemies) {
  Ref<game::AmmoPickup> pickup = place<game::AmmoPickup>("PistolAmmo");
  pickup->ammoToAdd = 24;
  // The enemy goes first because it has a driver: the message must still be absent after it, so
  // the single entry in the exact list below comes from the rock.
  touch(*pickup, enemy);
  EXPECT_FALSE(log->contains("Character Motor not found!"));
  touch(*pickup, rock);
  EXPECT_EQ(log->messages(engine::LogLevel::Info),
            std::vector<std::string>{"Character Motor not found!"});
  EXPECT_TRUE(pickup);
  EXPECT_EQ(gunIn(0)->ammoCount, 6);
}

TEST_F(PickupsTest, WeaponPickupPausesAndOffersItsWeaponThenGoes) {
  Ref<game::WeaponPickup> pickup = place<game::WeaponPickup>("VoidCrate");
  pickup->weapontToAdd = game::WeaponPickupType::VoidGun;
  touch(*pickup, player);
  EXPECT_FALSE(pickup);
  EXPECT_TRUE(ui.popUps->pickupWeaponPopUp->activeSelf());
  EXPECT_EQ(ui.rental->currentPopUpWeapon, game::WeaponPickupType::VoidGun);
  EXPECT_EQ(ui.rentButton->weaponPickup, game::WeaponPickupType::VoidGun);
  EXPECT_EQ(ui.rental->weaponIcon->sprite, ui.rental->voidGun);
  EXPECT_TRUE(level->PauseTimer());
  EXPECT_FALSE(enemy->getComponent<kit::CharacterDriver>()->enabled());

  // Declined: the pop-up closes and the offer is not repeated.
  ui.popUps->DisableWeaponPickupPopUp();
  // Closing the offer has to release the pause as well as hide the panel.
  EXPECT_FALSE(level->PauseTimer());
  EXPECT_FALSE(ui.popUps->pickupWeaponPopUp->activeSelf());
}

TEST_F(PickupsTest, WeaponPickupIgnoresCollidersWithoutALoadout) {
  Ref<game::WeaponPickup> pickup = place<game::WeaponPickup>("VoidCrate");
  pickup->weapontToAdd = game::WeaponPickupType::VoidGun;
  // The enemy is a character with a driver and still gets no offer, so being a character is not
  // enough.
  touch(*pickup, enemy);
  touch(*pickup, rock);
  EXPECT_TRUE(pickup);
  EXPECT_FALSE(ui.popUps->pickupWeaponPopUp->activeSelf());
  EXPECT_FALSE(level->PauseTimer());
}

}  // namespace
}  // namespace level_testing
