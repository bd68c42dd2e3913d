// A reward button: which reward it pays and, for a rental button, the special
// weapon it rents. Lives with its button (the in-level pop-ups live for the
// whole run, the power-up screen's buttons with their scene). Main thread only.
#pragma once

#include "ads/AdType.h"
#include "platform/engine/Component.h"
#include "weapons/WeaponPickupType.h"

namespace game {

class AdsManager final : public engine::Component {
 public:
  AdsManager() = default;
  AdsManager(const AdsManager&) = default;

  AdType adType = AdType::Death;
  // Set by the rental pop-up to the weapon it offers.
  WeaponPickupType weaponPickup = WeaponPickupType::None;
};

}  // namespace game
