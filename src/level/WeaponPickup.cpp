#include "level/WeaponPickup.h"

#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "level/GameManager.h"
#include "platform/engine/Engine.h"
#include "ui/UIManager.h"
#include "weapons/WeaponManager.h"

namespace game {

void WeaponPickup::onContact(engine::Collider& other) {
  if (!other.getComponent<WeaponManager>()) return;
  // A won level opens nothing more: the pickup stays where it is.
  if (GameManager::CurrentLevelWon()) return;
  // Pauses the level and offers the weapon; the offer goes with the pickup.
  Locator::Get<UIManager>()->UIAdManager()->EnableWeaponPickupPopUp(weapontToAdd);
  engine().destroy(gameObject());
}

}  // namespace game
