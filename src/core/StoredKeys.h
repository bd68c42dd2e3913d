// Every key of the stored player data, with its default. This is the only
// list; the components that own a behaviour decide what they write.
//
// Values are 32-bit integers. Flags are 0 or 1; weapon variants are 0 (the
// default), 1 (second) and 2 (third); "LastDayWatched" is a day of the year
// (1 … 366), 0 after a reset. The three ad-watch totals have no default:
// they are read only once present.
#pragma once

#include <array>
#include <string>

#include "core/Levels.h"
#include "core/StoredKey.h"

namespace game {

struct StoredKeys {
  // Stars earned on a level (0 … 3), under the name of its `Levels` value.
  static StoredKey LevelStars(Levels level);

  // "firsTimePlaying" is kept as spelt: saves hold the key under that name.
  static constexpr StoredKey FirstTimePlaying{"firsTimePlaying", 0};
  static constexpr StoredKey RateUs{"RateUs", 0};
  static constexpr StoredKey BackgroundMusic{"BgMusicKey", 1};
  static constexpr StoredKey NewBanner{"NewBannerKey", 0};

  // The power-up group: a reset writes 0 to each of these.
  static constexpr StoredKey GrenadeEnabled{"GrenadeEnabled", 0};
  static constexpr StoredKey ExtraHealthEnabled{"ExtraHealthEnabled", 0};
  static constexpr StoredKey SpeedEnabled{"SpeedEnabled", 0};
  static constexpr StoredKey ExtraDamageEnabled{"ExtraDamageEnabled", 0};
  static constexpr StoredKey SecondPistolUnlocked{"SecondPistolUnlocked", 0};
  static constexpr StoredKey ThirdPistolUnlocked{"ThirdPistolUnlocked", 0};
  static constexpr StoredKey SecondRifleUnlocked{"SecondRifleUnlocked", 0};
  static constexpr StoredKey ThirdRifleUnlocked{"ThirdRifleUnlocked", 0};
  // "Equiped" is kept as spelt in these two keys: saves hold them under those names.
  static constexpr StoredKey CurrentEquippedPistol{"CurrentEquipedPistol", 0};
  static constexpr StoredKey CurrentEquippedRifle{"CurrentEquipedRifle", 0};
  static constexpr StoredKey LastDayWatched{"LastDayWatched", 0};

  // Ad watches over all runs, read only when present.
  static constexpr StoredKey DeathReviveWatchTotal{"DVWTotal", 0};
  static constexpr StoredKey AmmoWatchTotal{"AVWTotal", 0};
  static constexpr StoredKey PowerUpWatchTotal{"PVWTotal", 0};

  // With the caller-ID setup done: 0 pays rewards without ads, 1 shows ads.
  static constexpr StoredKey SyncMeShowAds{"SyncMeShowAds", 0};

  // The power-up group in the order of the list above: what a new day
  // wipes. The power-up table (weapons/PowerUpTable.h) says which item each
  // flag belongs to, and the reset reads it; the game does not compile
  // while this group and the table disagree.
  static constexpr std::array<StoredKey, 11> PowerUpGroup = {
      GrenadeEnabled,        ExtraHealthEnabled,   SpeedEnabled,        ExtraDamageEnabled,
      SecondPistolUnlocked,  ThirdPistolUnlocked,  SecondRifleUnlocked, ThirdRifleUnlocked,
      CurrentEquippedPistol, CurrentEquippedRifle, LastDayWatched};
};

}  // namespace game
