// The player's controls: movement and aim from the on-screen sticks (when
// they are touched) or else from the host's input axes "MoveX", "MoveY",
// "AimX", "AimY" and the buttons "Fire", "Reload", "Weapon1" … "Weapon3".
// Each frame it hands them to the player's CharacterDriver on the same object.
// Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace kit {

class TouchInputDriver final : public engine::Component {
 public:
  TouchInputDriver() = default;
  TouchInputDriver(const TouchInputDriver&) = default;

  // Set by the on-screen sticks while touched; cleared when released.
  void setStickMove(glm::vec2 move, bool touched);
  void setStickAim(glm::vec2 aim, bool touched);

  glm::vec2 move() const { return move_; }
  glm::vec2 aim() const { return aim_; }
  bool fireHeld() const { return fire_; }

 protected:
  void onFrame() override;

 private:
  glm::vec2 stickMove_{0.0f};
  glm::vec2 stickAim_{0.0f};
  bool stickMoveTouched_ = false;
  bool stickAimTouched_ = false;
  glm::vec2 move_{0.0f};
  glm::vec2 aim_{0.0f};
  bool fire_ = false;
};

}  // namespace kit
