// The stored player data keys and what a fresh install reads.
#include <gtest/gtest.h>

#include <set>

#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredData.h"
#include "support/EngineTest.h"

using game::StoredKeys;

namespace {

class StoredKeysTest : public testing_support::EngineTest {};

TEST_F(StoredKeysTest, FreshInstallReadsEveryDefault) {
  for (game::Levels level : game::kAllLevels) EXPECT_EQ(StoredKeys::LevelStars(level).Read(), 0);
  // The one default here that is not 0, so an absent music key must not be read as plain zero.
  EXPECT_EQ(StoredKeys::BackgroundMusic.Read(), 1) << "music is on";
  EXPECT_EQ(StoredKeys::FirstTimePlaying.Read(), 0) << "the first Play goes to Level1";
  for (const game::StoredKey& key : StoredKeys::PowerUpGroup)
    EXPECT_EQ(key.Read(), 0) << key.name();
  EXPECT_FALSE(StoredKeys::AmmoWatchTotal.Exists());
}

TEST_F(StoredKeysTest, KeysAreTheExactTextsTheSaveFilesUse) {
  EXPECT_EQ(StoredKeys::LevelStars(game::Levels::Level4).name(), "Level4");
  EXPECT_EQ(StoredKeys::LevelStars(game::Levels::None).name(), "None");
  // The spelling here and in the next key is part of the save format. Correcting either text would
  // leave values already saved under it unread.
  EXPECT_EQ(StoredKeys::FirstTimePlaying.name(), "firsTimePlaying");
  EXPECT_EQ(StoredKeys::CurrentEquippedPistol.name(), "CurrentEquipedPistol");
  EXPECT_EQ(StoredKeys::PowerUpGroup.front().name(), "GrenadeEnabled");
  EXPECT_EQ(StoredKeys::PowerUpGroup.back().name(), "LastDayWatched");
  std::set<std::string_view> distinct;
  for (const auto& key : StoredKeys::PowerUpGroup) distinct.insert(key.name());
  // A set drops repeated names, so equal sizes mean that no two keys of the group share a stored
  // value.
  EXPECT_EQ(distinct.size(), StoredKeys::PowerUpGroup.size());
}

TEST_F(StoredKeysTest, WritesAreVisibleToTheNextRead) {
  StoredKeys::RateUs.Write(1);
  // Writing the same value again must leave it readable.
  StoredKeys::RateUs.Write(1);
  EXPECT_EQ(StoredKeys::RateUs.Read(), 1);
  StoredKeys::LevelStars(game::Levels::Level12).Write(3);
  // Reads past the key object, straight from the store, to show that the value lies under the
  // level's name.
  EXPECT_EQ(engine::StoredData::getInt("Level12"), 3);
  EXPECT_TRUE(StoredKeys::RateUs.Exists());
}

}  // namespace
