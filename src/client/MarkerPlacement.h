// Where an enemy's marker goes on the reference canvas, for either view: a
// mark over the enemy while it is on the screen, or an arrow at the edge of
// the arrows' area pointing toward it. The area keeps clear of the HUD's top
// bar (the level's name, the timer, the enemy count). A 3D view has no
// place on the picture for an enemy behind its camera; its bearing from the
// player's heading then turns the arrow toward its side. Plain maths; any thread.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace client {

class MarkerPlacement {
 public:
  // How far inside the canvas's edges a mark counts as on the screen, and
  // an arrow sits, in reference pixels.
  static constexpr float kInset = 60.0f;

  struct Placed {
    bool onScreen = false;
    glm::vec2 at{0.0f};      // the enemy's place, or the arrow's tip
    glm::vec2 toward{0.0f};  // the arrow's way (unit), when off the screen
  };

  // The canvas's size and the bottom of the HUD's top bar (0: none).
  MarkerPlacement(glm::vec2 canvas, float topBarBottom);

  // `seen` is the enemy on the canvas (none: behind the camera); `bearing`
  // its bearing from the player's heading, degrees, 0 ahead and 90 right.
  Placed place(std::optional<glm::vec2> seen, float bearing) const;

  // The arrows' area: its corners.
  glm::vec2 low() const { return low_; }
  glm::vec2 high() const { return high_; }

 private:
  glm::vec2 canvas_;
  glm::vec2 low_;
  glm::vec2 high_;
};

}  // namespace client
