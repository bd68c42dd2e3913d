#include "weapons/GrenadeTileLock.h"

#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

class GrenadeTileLockTest : public testing_support::EngineTest {
 protected:
  // The grenade tile with its lock, built hidden as on the closed panel,
  // then shown.
  Ref<game::GrenadeTileLock> tile() {
    Ref<GameObject> face = make("GrenadeButton");
    face->setActive(false);
    Ref<game::GrenadeTileLock> widget = face->addComponent<game::GrenadeTileLock>();
    widget->lock = make("Lock", &*face);
    face->setActive(true);
    return widget;
  }
};

TEST_F(GrenadeTileLockTest, TheLockShowsUntilTodaysGrenadesAreEarnedAndComesBackOnAReset) {
  Ref<game::GrenadeTileLock> grenades = tile();
  host->runFrames(1);
  EXPECT_TRUE(grenades->lock->activeSelf());

  // Granted in the offer over the screen: gone at the next frame.
  game::StoredKeys::GrenadeEnabled.Write(1);
  host->runFrames(1);
  EXPECT_FALSE(grenades->lock->activeSelf());

  // The daily reset writes 0.
  game::StoredKeys::GrenadeEnabled.Write(0);
  host->runFrames(1);
  EXPECT_TRUE(grenades->lock->activeSelf());
}

TEST_F(GrenadeTileLockTest, ATileShownWithGrenadesEarnedHasNoLockFromItsFirstPicture) {
  game::StoredKeys::GrenadeEnabled.Write(1);
  Ref<game::GrenadeTileLock> grenades = tile();
  EXPECT_FALSE(grenades->lock->activeSelf()) << "hidden as soon as the tile is shown";
}

}  // namespace
