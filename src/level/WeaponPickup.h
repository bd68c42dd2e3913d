// A special weapon pickup: the player's character entering its trigger
// volume opens the rental pop-up for `weapontToAdd` (which pauses the level)
// and the pickup removes itself, whatever the player then chooses. Once the
// level is won it offers nothing and stays. Lives in its level scene until
// taken. Main thread only.
#pragma once

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "weapons/WeaponPickupType.h"

namespace game {

class WeaponPickup final : public engine::Component {
 public:
  WeaponPickup() = default;
  WeaponPickup(const WeaponPickup&) = default;

  // Kept as spelt: the levels' content, the demo and the tests set this member by name.
  WeaponPickupType weapontToAdd = WeaponPickupType::None;

 protected:
  void onContact(engine::Collider& other) override;
};

}  // namespace game
