#include "level/WeaponPickup.h"

#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "ui/UIManager.h"
#include "weapons/WeaponManager.h"

namespace game {

void WeaponPickup::onContact(engine::Collider& other) {
  if (!other.getComponent<WeaponManager>()) return;
  // Pauses the level and offers the weapon; the offer goes with the pickup.
  Locator::Get<UIManager>()->UIAdManager()->EnableWeaponPickupPopUp(weapontToAdd);
  engine().destroy(gameObject());
}

}  // namespace game
