// One radar blip's memory: the enemy it stands for and whether it is pinned
// to the radar's rim when that enemy is out of range. Made by the radar on
// each blip; lives as long as the blip. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace game {

class NavBlipReference final : public engine::Component {
 public:
  NavBlipReference() = default;
  NavBlipReference(const NavBlipReference&) = default;

  bool m_EdgeMode = false;                            // pin to the rim when out of range
  engine::Ref<engine::Transform> m_NavBlipReference;  // the enemy's transform
};

}  // namespace game
