#include "level/AmmoPickup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/Firearm.h"

namespace game {

void AmmoPickup::onContact(engine::Collider& other) {
  engine::Ref<kit::CharacterDriver> driver = other.getComponent<kit::CharacterDriver>();
  if (!driver) {
    engine::Log::info("Character Motor not found!");
    return;
  }
  if (!driver->isPlayer) return;
  for (const kit::WeaponSlot& slot : driver->weapons) {
    engine::Ref<kit::Firearm> gun = slot.gun();
    if (!gun || gun->weaponType != static_cast<std::int32_t>(weaponToAddAmmo)) continue;
    // Into the ammunition count, not the clip: the next reload draws from it.
    gun->ammoCount += ammoToAdd;
    engine().destroy(gameObject());
    return;
  }
}

}  // namespace game
