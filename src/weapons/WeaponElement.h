// An alternative weapon button of the power-up screen: what it grants, its
// picture and its earned mark. Only `powerUpType` is read, by the power-up
// controller. Lives with its button's scene. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "weapons/PowerUps.h"

namespace game {

class WeaponElement final : public engine::Component {
 public:
  WeaponElement() = default;
  WeaponElement(const WeaponElement&) = default;

  PowerUps powerUpType = PowerUps::None;
  std::shared_ptr<const engine::Sprite> weaponImage;
  engine::Ref<engine::GameObject> earnedImage;
};

}  // namespace game
