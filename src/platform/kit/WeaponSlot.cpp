/*
 * Looks the gun up afresh on each call, so no Firearm is cached here.
 */
#include "platform/kit/WeaponSlot.h"

#include "platform/kit/Firearm.h"

namespace kit {

engine::Ref<Firearm> WeaponSlot::gun() const {
  if (!weaponObject) return {};
  return weaponObject->getComponent<Firearm>();
}

}  // namespace kit
