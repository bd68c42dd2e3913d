/*
 * The first frame shows the banner only while the stored flag reads 0; dismissing it just stores
 * 1.
 */
#include "weapons/NewButtonWeapons.h"

#include "core/StoredKeys.h"

namespace game {

// The key text is spelled out in two places; this stops the build if they drift apart.
static_assert(NewButtonWeapons::newBannerKey == StoredKeys::NewBanner.name());

void NewButtonWeapons::onFirstFrame() {
  newBannerObject->setActive(StoredKeys::NewBanner.Read() == 0);
}

void NewButtonWeapons::DisableNewBanner() {
  StoredKeys::NewBanner.Write(1);
}

}  // namespace game
