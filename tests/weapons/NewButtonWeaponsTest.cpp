/*
 * Checks that the banner on the weapons button shows while the stored value is 0 and hides for any
 * other. Each opening builds a new button and runs one frame, after which the banner's state must
 * follow storage and not the scene.
 */
#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "weapons/NewButtonWeapons.h"

namespace {

using engine::GameObject;
using engine::Ref;

class NewButtonWeaponsTest : public testing_support::EngineTest {
 protected:
  // The weapons button of the menu with its banner in the state the scene
  // left it, after its first frame.
  Ref<game::NewButtonWeapons> openMenu(bool bannerShownInScene) {
    Ref<GameObject> button = make("WeaponsButton");
    Ref<game::NewButtonWeapons> widget = button->addComponent<game::NewButtonWeapons>();
    widget->newBannerObject = make("NewBanner", &*button);
    // Set before the first frame, so a test can start from the opposite of what it expects.
    widget->newBannerObject->setActive(bannerShownInScene);
    host->runFrames(1);
    return widget;
  }
};

TEST_F(NewButtonWeaponsTest, BannerShowsUntilTheFirstPress) {
  Ref<game::NewButtonWeapons> menu = openMenu(false);
  EXPECT_TRUE(menu->newBannerObject->activeSelf());

  menu->DisableNewBanner();
  EXPECT_EQ(game::StoredKeys::NewBanner.Read(), 1);
  EXPECT_TRUE(menu->newBannerObject->activeSelf());  // until the menu opens again

  EXPECT_FALSE(openMenu(true)->newBannerObject->activeSelf());
  EXPECT_FALSE(openMenu(true)->newBannerObject->activeSelf());
}

TEST_F(NewButtonWeaponsTest, AnyStoredValueButZeroHidesTheBanner) {
  for (int stored : {0, 1, 2, -1}) {
    game::StoredKeys::NewBanner.Write(stored);
    // For 0 the banner starts hidden and must appear; for 1, 2 and -1 it starts shown and must
    // disappear.
    EXPECT_EQ(openMenu(stored != 0)->newBannerObject->activeSelf(), stored == 0) << stored;
  }
}

}  // namespace
