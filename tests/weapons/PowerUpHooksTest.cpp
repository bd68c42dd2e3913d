/*
 * Checks how stored power-ups change a level as it starts: speed for the player, damage for the
 * player's guns, and health for player and enemy alike. Tests write the stored flags first, then
 * load a scene that sets known base values, run a few frames and compare the results with the
 * scaled constants. The flags have to be in place before the load, as the values are read after
 * the level's first frames. Further tests make sure that a gun reachable in several ways is scaled
 * only once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "level/LevelFixture.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "weapons/WeaponManager.h"

namespace level_testing {
namespace {

using game::StoredKeys;

// The results are compared with EXPECT_EQ, so these and the scaled values below must match to the
// last bit.
constexpr float kSpeed = 4.0f;
constexpr float kDamage = 25.0f;
constexpr float kHealth = 100.0f;
// 4, 25 and 100 times the single-precision 1.2 (in double precision the
// last two would round to 30 and 120).
constexpr float kFasterSpeed = 4.8000002f;
constexpr float kStrongerDamage = 30.000002f;
constexpr float kMoreHealth = 120.00001f;

class PowerUpHooksTest : public LevelFixture {
 protected:
  // A level with the player (its whole loadout, guns of damage 25) and an
  // enemy with a gun, run past everyone's first frame.
  void loadLevel() {
    // Fills the members anew on each load, so a test may call this repeatedly and always sees the
    // current level's objects.
    loadScene([this] {
      makeInterface();
      player = makeCharacter("Player", true);
      loadout = makeLoadout(player);
      enemy = makeCharacter("Enemy", false, {0.0f, 0.0f, 200.0f});
      enemyGun = addGun(enemy, "EnemyRifle", 1);
      // Set while the scene is built, before any frame runs, so the scaling starts from 25 and not
      // from a gun's own default.
      for (const Ref<kit::Firearm>& gun : allGuns()) gun->damage = kDamage;
    });
    host->runFrames(3);
  }

  // The player's nine loadout guns and the enemy's.
  std::vector<Ref<kit::Firearm>> playerGuns() const {
    std::vector<Ref<kit::Firearm>> guns;
    for (const Ref<GameObject>& object :
         {loadout.defaultPistol, loadout.secondPistol, loadout.thirdPistol, loadout.defaultRifle,
          loadout.secondRifle, loadout.thirdRifle, loadout.energyGun, loadout.laserSniper,
          loadout.voidGun}) {
      guns.push_back(object->getComponent<kit::Firearm>());
    }
    return guns;
  }
  std::vector<Ref<kit::Firearm>> allGuns() const {
    std::vector<Ref<kit::Firearm>> guns = playerGuns();
    // Left out as long as no enemy gun exists; a loaded level gives ten guns in all.
    if (enemyGun) guns.push_back(enemyGun);
    return guns;
  }

  Ref<GameObject> player;
  LoadoutRig loadout;
  Ref<GameObject> enemy;
  Ref<kit::Firearm> enemyGun;
};

TEST_F(PowerUpHooksTest, EachPowerUpScalesOnlyWhatItShould) {
  struct Case {
    const char* name;
    bool speed, damage, health;
  };
  const Case cases[] = {
      {"none", false, false, false},  {"speed", true, false, false}, {"damage", false, true, false},
      {"health", false, false, true}, {"all", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Any value but 1 is off.
    StoredKeys::SpeedEnabled.Write(c.speed ? 1 : 2);
    StoredKeys::ExtraDamageEnabled.Write(c.damage ? 1 : 2);
    StoredKeys::ExtraHealthEnabled.Write(c.health ? 1 : 2);
    // Loaded anew for each case, so scaled values do not pile up from one case to the next.
    loadLevel();

    EXPECT_EQ(player->getComponent<kit::CharacterDriver>()->moveSpeed,
              c.speed ? kFasterSpeed : kSpeed);
    EXPECT_EQ(enemy->getComponent<kit::CharacterDriver>()->moveSpeed, kSpeed);
    for (const Ref<kit::Firearm>& gun : playerGuns()) {
      EXPECT_EQ(gun->damage, c.damage ? kStrongerDamage : kDamage) << gun->gameObject().name();
    }
    // Only the player's guns gain damage; the enemy's stays at 25 even with the power-up on.
    EXPECT_EQ(enemyGun->damage, kDamage);
    // The enemies' health too.
    for (const Ref<GameObject>& who : {player, enemy}) {
      Ref<kit::CharacterVitality> vitality = who->getComponent<kit::CharacterVitality>();
      EXPECT_EQ(vitality->health, c.health ? kMoreHealth : kHealth) << who->name();
      // Current and maximum health grow together, so a character still starts the level with full
      // health.
      EXPECT_EQ(vitality->maxHealth, c.health ? kMoreHealth : kHealth) << who->name();
    }
    EXPECT_TRUE(errors().empty());
  }
}

// The stored variants count from 0: pistol 2 is the third pistol and rifle 1 the second rifle.
// They fill the first two slots, and the void gun takes the third.
TEST_F(PowerUpHooksTest, TheStoredVariantsCarryTheExtraDamageOnce) {
  StoredKeys::ExtraDamageEnabled.Write(1);
  StoredKeys::CurrentEquippedPistol.Write(2);
  StoredKeys::CurrentEquippedRifle.Write(1);
  loadLevel();

  // The HUD puts the stored variants into the list after the level loaded,
  // and puts them back again after a rental runs dry.
  loadout.manager->SetUpWeapons();
  host->runFrames(5);
  loadout.manager->SetUpWeapons();
  loadout.manager->EquipSpecialWeapon(game::WeaponPickupType::VoidGun);
  host->runFrames(5);

  const kit::CharacterDriver& driver = *player->getComponent<kit::CharacterDriver>();
  ASSERT_EQ(driver.weapons[0].weaponObject.identity(), loadout.thirdPistol.identity());
  ASSERT_EQ(driver.weapons[1].weaponObject.identity(), loadout.secondRifle.identity());
  ASSERT_EQ(driver.weapons[2].weaponObject.identity(), loadout.voidGun.identity());
  for (const kit::WeaponSlot& slot : driver.weapons) {
    // Scaled once, 25 becomes 30.000002; a second scaling, on re-equipping, would give about 36.
    EXPECT_EQ(slot.gun()->damage, kStrongerDamage) << slot.weaponObject->name();
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(PowerUpHooksTest, AGunInTheListOutsideThePlayerIsScaledOnceToo) {
  StoredKeys::ExtraDamageEnabled.Write(1);
  Ref<kit::Firearm> loose;
  loadScene([&] {
    makeInterface();
    player = makeCharacter("Player", true);
    Ref<GameObject> rack = make("Rack");
    // It hangs under the rack and not under the player, so only the weapon list leads to it.
    loose = make("LooseGun", &*rack)->addComponent<kit::Firearm>();
    loose->damage = kDamage;
    // The same gun twice in the list, and once more under the player.
    Ref<kit::Firearm> own = addGun(player, "OwnGun", 0);
    own->damage = kDamage;
    Ref<kit::CharacterDriver> driver = player->getComponent<kit::CharacterDriver>();
    driver->weapons.push_back(kit::WeaponSlot{loose->gameObject(), nullptr});
    driver->weapons.push_back(kit::WeaponSlot{loose->gameObject(), nullptr});
    // An empty slot has to be passed over without logging an error.
    driver->weapons.push_back(kit::WeaponSlot{nullptr, nullptr});
  });
  host->runFrames(3);

  const kit::CharacterDriver& driver = *player->getComponent<kit::CharacterDriver>();
  EXPECT_EQ(loose->damage, kStrongerDamage);
  EXPECT_EQ(driver.weapons[0].gun()->damage, kStrongerDamage);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace level_testing
