// The lock on the power-up screen's grenade tile: shown while today's
// grenades have not been earned ("GrenadeEnabled" is not 1), hidden once
// they have, checked every frame so that the grant made in the grenade offer
// over the screen shows at once. Lives with its tile. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class GrenadeTileLock final : public engine::Component {
 public:
  GrenadeTileLock() = default;
  GrenadeTileLock(const GrenadeTileLock&) = default;

  engine::Ref<engine::GameObject> lock;

 protected:
  void onEnabled() override { Follow(); }
  void onFrame() override { Follow(); }

 private:
  void Follow();
};

}  // namespace game
