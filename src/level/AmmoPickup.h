// An ammunition pickup: the player's character entering its trigger volume
// gets `ammoToAdd` shots added to the ammunition count of its first gun of
// type `weaponToAddAmmo`, and the pickup removes itself. Without such a gun
// the pickup stays. Lives in its level scene until taken. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "weapons/WeaponType.h"

namespace game {

class AmmoPickup final : public engine::Component {
 public:
  AmmoPickup() = default;
  AmmoPickup(const AmmoPickup&) = default;

  std::int32_t ammoToAdd = 0;
  WeaponType weaponToAddAmmo = WeaponType::Pistol;

 protected:
  void onContact(engine::Collider& other) override;
};

}  // namespace game
