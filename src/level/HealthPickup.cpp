#include "level/HealthPickup.h"

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterVitality.h"

namespace game {

void HealthPickup::onContact(engine::Collider& other) {
  engine::Ref<kit::CharacterVitality> vitality = other.getComponent<kit::CharacterVitality>();
  if (!vitality || !vitality->isPlayer()) return;
  // No cap here: a pickup may lift the player above the maximum health.
  vitality->health += static_cast<float>(healthToAdd);
  engine().destroy(gameObject());
}

}  // namespace game
