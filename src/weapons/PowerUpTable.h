// Every item of the power-up screen in one table: the four power-ups, the
// second and third pistol and rifle and the default pistol and rifle. A row
// gives the item's stored flag and when it is wiped, its button on the
// screen (the controller's field and the tile's look), what it does once
// granted and when a grant reports it to analytics. The controller's reset,
// status refresh and grants, the power-up panel the content builds and the
// invariant checks read it, and the stored keys' power-up group is checked
// against it when the game compiles. A second, small table gives each
// carried weapon its stored variant and the controller's field for it.
//
// Adding a power-up: its `PowerUps` value (and name), its stored key (and
// its place in `StoredKeys::PowerUpGroup`: the game does not compile until
// it is there), the controller's button and earned fields, one row here, and
// the level hook that reads its flag. Constant data; any thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "core/StoredKey.h"
#include "core/StoredKeys.h"
#include "platform/engine/Ref.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/PowerUps.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponType.h"

namespace game {

class PowerUpTable {
 public:
  // When an earned item's stored flag is wiped: on the first opening of the
  // power-up screen on another day than the last reward's, or never.
  enum class Reset { Daily, Never };

  // What a granted item does: a power-up (its stored flag, read by the
  // level's hooks and the HUD, scales a value or shows the grenades), or the
  // pistol or rifle variant it equips.
  enum class Effect { ExtraHealth, Speed, Grenades, ExtraDamage, Equips };

  // When a grant sends its analytics event: never, right after its flag is
  // stored, or right before.
  enum class Report { Never, AfterFlag, BeforeFlag };

  // How the item's button looks on the power-up panel.
  struct Look {
    const char* name = "";     // the button's object name
    const char* caption = "";  // the text under its picture
    const char* sprite = "";   // its picture
  };

  struct Row {
    PowerUps item = PowerUps::None;
    // Its "earned" flag (1: earned); empty for an item that is never locked.
    const StoredKey* key = nullptr;
    Reset reset = Reset::Never;
    // Its button among the controller's fields; empty for the grenades,
    // offered by their own pop-up.
    engine::Ref<PowerUpElement> PowerUpReferences::*button = nullptr;
    // The controller's cache of its flag; empty where `key` is.
    bool PowerUpReferences::*earned = nullptr;
    Effect effect = Effect::Equips;
    WeaponType weapon = WeaponType::Pistol;  // the weapon it equips (`Equips`)
    std::int32_t variant = 0;                // the variant it equips: 0 default, 1 second, 2 third
    // The loadout's gun of that variant (`Equips`); the extra damage
    // power-up reaches the variants through it.
    engine::Ref<engine::GameObject> WeaponManager::*gun = nullptr;
    Report report = Report::Never;
    Look look{};  // none where `button` is empty

    // Whether the item is locked until earned: it has a stored flag and the
    // controller's cache of it, which come together. Read from the cache's
    // field so that it folds at compile time in every build (a sanitizer's
    // build does not fold an object's address compared with null).
    constexpr bool lockable() const { return earned != nullptr; }
  };

  // A weapon the player carries into levels: the stored variant and the
  // controller's field for it.
  struct Carried {
    WeaponType weapon;
    const StoredKey* key;
    std::int32_t PowerUpReferences::*current;
  };

  static const std::array<Row, 10> kRows;
  static const std::array<Carried, 2> kCarried;

  // The row of `item`; nullptr for `None` and any value without one.
  static constexpr const Row* Find(PowerUps item) {
    for (const Row& row : kRows) {
      if (row.item == item) return &row;
    }
    return nullptr;
  }
  // The carried weapon of `weapon`'s type.
  static constexpr const Carried& CarriedOf(WeaponType weapon) {
    for (const Carried& carried : kCarried) {
      if (carried.weapon == weapon) return carried;
    }
    throw std::invalid_argument("a weapon type the power-up table does not carry");
  }
  // The button of the variant `variant` of `weapon`; empty if none.
  static constexpr engine::Ref<PowerUpElement> PowerUpReferences::*VariantButton(
      WeaponType weapon, std::int32_t variant) {
    for (const Row& row : kRows) {
      if (row.effect == Effect::Equips && row.weapon == weapon && row.variant == variant) {
        return row.button;
      }
    }
    return nullptr;
  }
  // How many variants of `weapon` the screen offers (the default included).
  static constexpr std::int32_t VariantCount(WeaponType weapon) {
    return static_cast<std::int32_t>(std::count_if(
        kRows.begin(), kRows.end(),
        [weapon](const Row& row) { return row.effect == Effect::Equips && row.weapon == weapon; }));
  }
};

inline constexpr std::array<PowerUpTable::Row, 10> PowerUpTable::kRows = {{
    {.item = PowerUps::ExtraHealth,
     .key = &StoredKeys::ExtraHealthEnabled,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::extraHealthPowerUp,
     .earned = &PowerUpReferences::extraHealthEarned,
     .effect = Effect::ExtraHealth,
     .look = {"ExtraHealth", "Extra health", "Heart"}},
    {.item = PowerUps::Speed,
     .key = &StoredKeys::SpeedEnabled,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::speedPowerUp,
     .earned = &PowerUpReferences::speedEarned,
     .effect = Effect::Speed,
     .look = {"Speed", "Speed", "Speed"}},
    {.item = PowerUps::Grenade,
     .key = &StoredKeys::GrenadeEnabled,
     .reset = Reset::Daily,
     .earned = &PowerUpReferences::grenadeEarned,
     .effect = Effect::Grenades,
     .report = Report::AfterFlag},
    {.item = PowerUps::ExtraDamage,
     .key = &StoredKeys::ExtraDamageEnabled,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::extraDamagePowerUp,
     .earned = &PowerUpReferences::extraDamageEarned,
     .effect = Effect::ExtraDamage,
     .look = {"ExtraDamage", "Extra damage", "Damage"}},
    {.item = PowerUps::SecondPistol,
     .key = &StoredKeys::SecondPistolUnlocked,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::pistolOnePowerUp,
     .earned = &PowerUpReferences::pistolOneEarned,
     .effect = Effect::Equips,
     .weapon = WeaponType::Pistol,
     .variant = 1,
     .gun = &WeaponManager::secondPistol,
     .report = Report::AfterFlag,
     .look = {"PistolTwo", "Second pistol", "PistolTwo"}},
    {.item = PowerUps::ThirdPistol,
     .key = &StoredKeys::ThirdPistolUnlocked,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::pistolTwoPowerUp,
     .earned = &PowerUpReferences::pistolTwtoEarned,
     .effect = Effect::Equips,
     .weapon = WeaponType::Pistol,
     .variant = 2,
     .gun = &WeaponManager::thirdPistol,
     .report = Report::BeforeFlag,
     .look = {"PistolThree", "Third pistol", "PistolThree"}},
    {.item = PowerUps::SecondRifle,
     .key = &StoredKeys::SecondRifleUnlocked,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::rifleOnePowerUp,
     .earned = &PowerUpReferences::rifleOneEarned,
     .effect = Effect::Equips,
     .weapon = WeaponType::Rifle,
     .variant = 1,
     .gun = &WeaponManager::secondRifle,
     .report = Report::BeforeFlag,
     .look = {"RifleTwo", "Second rifle", "RifleTwo"}},
    {.item = PowerUps::ThirdRifle,
     .key = &StoredKeys::ThirdRifleUnlocked,
     .reset = Reset::Daily,
     .button = &PowerUpReferences::rifleTwoPowerUp,
     .earned = &PowerUpReferences::rifleTwoEarned,
     .effect = Effect::Equips,
     .weapon = WeaponType::Rifle,
     .variant = 2,
     .gun = &WeaponManager::thirdRifle,
     .report = Report::BeforeFlag,
     .look = {"RifleThree", "Third rifle", "RifleThree"}},
    {.item = PowerUps::DefaultPistol,
     .button = &PowerUpReferences::pistolDefaultPowerUp,
     .effect = Effect::Equips,
     .weapon = WeaponType::Pistol,
     .variant = 0,
     .gun = &WeaponManager::defaultPistol,
     .look = {"PistolDefault", "Pistol", "PistolDefault"}},
    {.item = PowerUps::DefaultRifle,
     .button = &PowerUpReferences::rifleDefaultPowerUp,
     .effect = Effect::Equips,
     .weapon = WeaponType::Rifle,
     .variant = 0,
     .gun = &WeaponManager::defaultRifle,
     .look = {"RifleDefault", "Rifle", "RifleDefault"}},
}};

inline constexpr std::array<PowerUpTable::Carried, 2> PowerUpTable::kCarried = {{
    {WeaponType::Pistol, &StoredKeys::CurrentEquippedPistol, &PowerUpReferences::currentPistol},
    {WeaponType::Rifle, &StoredKeys::CurrentEquippedRifle, &PowerUpReferences::currentRifle},
}};

namespace power_up_table_checks {

constexpr bool InGroup(const StoredKey* key) {
  return std::any_of(StoredKeys::PowerUpGroup.begin(), StoredKeys::PowerUpGroup.end(),
                     [key](const StoredKey& member) { return member.name() == key->name(); });
}

constexpr bool EachItemOnceAndItsFlagWithItsCache() {
  for (std::size_t i = 0; i < PowerUpTable::kRows.size(); ++i) {
    const PowerUpTable::Row& row = PowerUpTable::kRows[i];
    if (row.item == PowerUps::None) return false;
    if (!row.lockable() && row.reset != PowerUpTable::Reset::Never) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (PowerUpTable::kRows[j].item == row.item) return false;
    }
  }
  return true;
}

// The group holds each daily flag, each carried weapon's variant and the
// day of the last reward, and nothing else.
constexpr bool TheStoredGroupIsWhatTheTableResets() {
  std::size_t expected = 1;  // "LastDayWatched"
  if (!InGroup(&StoredKeys::LastDayWatched)) return false;
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.reset != PowerUpTable::Reset::Daily) continue;
    if (!InGroup(row.key)) return false;
    ++expected;
  }
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) {
    if (!InGroup(carried.key)) return false;
    ++expected;
  }
  return expected == StoredKeys::PowerUpGroup.size();
}

// Each carried weapon offers its variants 0, 1, 2 … each once, each with a
// button (the "equipped" labels are shown by variant).
constexpr bool EveryVariantOnceWithAButton() {
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) {
    const std::int32_t count = PowerUpTable::VariantCount(carried.weapon);
    for (std::int32_t variant = 0; variant < count; ++variant) {
      if (PowerUpTable::VariantButton(carried.weapon, variant) == nullptr) return false;
    }
  }
  return true;
}

// Each variant names its gun in the loadout, and nothing else does.
constexpr bool EveryVariantWithItsGun() {
  return std::all_of(PowerUpTable::kRows.begin(), PowerUpTable::kRows.end(),
                     [](const PowerUpTable::Row& row) {
                       return (row.effect == PowerUpTable::Effect::Equips) == (row.gun != nullptr);
                     });
}

// Each item has its name (the analytics events and the log use it).
constexpr bool EveryItemNamed() {
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (engine::nameOf(row.item).empty()) return false;
  }
  return true;
}

static_assert(EveryItemNamed(),
              "an item of the power-up table has no name in kPowerUpsNames (weapons/PowerUps.h): "
              "its analytics events and log lines would name nothing");
static_assert(EachItemOnceAndItsFlagWithItsCache(),
              "each row of the power-up table names another item (not None), and an item "
              "without an earned field is never reset");
static_assert(TheStoredGroupIsWhatTheTableResets(),
              "StoredKeys::PowerUpGroup must list every key the power-up table resets (the "
              "daily flags, the carried weapons' variants, \"LastDayWatched\") and no other");
static_assert(EveryVariantWithItsGun(),
              "each variant of the power-up table names its gun among WeaponManager's fields "
              "(`gun`), and no other row does: the extra damage power-up reaches the loadout's "
              "variants through it");
static_assert(EveryVariantOnceWithAButton(),
              "each carried weapon's variants in the power-up table are 0, 1, 2 ..., each once "
              "and each with its button");

}  // namespace power_up_table_checks

}  // namespace game
