// One power-up or weapon button of the power-up screen (also the grenade
// pop-up's ad button): what it grants, its lock image and, on weapon buttons,
// the label marking the variant in use. Plain scene data, read by the
// power-up controller and the reward buttons. Lives with its button's scene.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "weapons/PowerUps.h"

namespace game {

class PowerUpElement final : public engine::Component {
 public:
  PowerUpElement() = default;
  PowerUpElement(const PowerUpElement&) = default;

  PowerUps powerUpType = PowerUps::None;
  engine::Ref<engine::GameObject> powerUpImage;  // lock image; may be absent
  // Kept as spelt: the level select's content and the tests wire this member by name.
  engine::Ref<engine::GameObject> equipedObject;  // "equipped" label (weapon buttons)
};

}  // namespace game
