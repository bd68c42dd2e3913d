// One entry of a character's weapon list: the gun object (carrying its
// Firearm) and its holster object (the gun's stowed look; may be empty).
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kit {

class Firearm;

struct WeaponSlot {
  engine::Ref<engine::GameObject> weaponObject;
  engine::Ref<engine::GameObject> holsterObject;

  // The Firearm on the gun object, or an empty Ref.
  engine::Ref<Firearm> gun() const;
};

}  // namespace kit
