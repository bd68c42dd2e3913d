// The player's controls: movement and aim from the on-screen sticks (when
// they are touched) or else from the host's input axes "MoveX", "MoveY",
// "AimX", "AimY" and the buttons "Fire", "Reload", "Weapon1" … "Weapon3".
// Each frame it hands them to the player's CharacterDriver on the same object.
// Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/engine/Component.h"

namespace kit {

class TouchInputDriver final : public engine::Component {
 public:
  TouchInputDriver() = default;
  TouchInputDriver(const TouchInputDriver&) = default;

  // Set by the on-screen sticks while touched; cleared when released.
  void setStickMove(glm::vec2 move, bool touched);
  void setStickAim(glm::vec2 aim, bool touched);
  // The ground directions (x, z) that a stick's right and up stand for, as
  // a view that turns shows the world: set by that view each frame. Without
  // one, a stick's x and y are the world's x and z. The move stick follows
  // the view as it turns; the aim stick keeps the directions of the moment
  // it was touched, so a held aim stays on what it pointed at while the
  // view turns after the player.
  void setStickFrame(glm::vec2 right, glm::vec2 up);

  glm::vec2 move() const { return move_; }
  glm::vec2 aim() const { return aim_; }
  bool fireHeld() const { return fire_; }

 protected:
  void onFrame() override;

 private:
  struct Frame {
    glm::vec2 right;
    glm::vec2 up;
  };
  static glm::vec2 through(const std::optional<Frame>& frame, glm::vec2 stick);

  std::optional<Frame> frame_;
  std::optional<Frame> aimFrame_;  // the frame as the aim stick was touched
  glm::vec2 stickMove_{0.0f};
  glm::vec2 stickAim_{0.0f};
  bool stickMoveTouched_ = false;
  bool stickAimTouched_ = false;
  glm::vec2 move_{0.0f};
  glm::vec2 aim_{0.0f};
  bool fire_ = false;
};

}  // namespace kit
