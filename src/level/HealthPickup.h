// A health pickup: the player's character entering its trigger volume gains
// `healthToAdd` health points (no cap) and the pickup removes itself. Other
// characters and colliders leave it alone. Lives in its level scene until
// taken. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"

namespace game {

class HealthPickup final : public engine::Component {
 public:
  HealthPickup() = default;
  HealthPickup(const HealthPickup&) = default;

  std::int32_t healthToAdd = 0;

 protected:
  void onContact(engine::Collider& other) override;
};

}  // namespace game
