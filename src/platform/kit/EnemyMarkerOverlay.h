// Markers over the enemies: each frame, for every living non-player actor
// within `range` of the player, its health fraction, its offset from the
// player on the ground plane and its bearing relative to the player's
// heading (degrees, 0 ahead), so a renderer can draw a health marker over it
// or an arrow toward it at the screen's edge. Main thread only.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kit {

class EnemyMarkerOverlay final : public engine::Component {
 public:
  struct Marker {
    engine::Ref<engine::GameObject> enemy;
    float health = 1.0f;     // 0 … 1
    glm::vec2 offset{0.0f};  // x, z from the player
    float bearing = 0.0f;    // degrees, −180 … 180
  };

  engine::Ref<engine::GameObject> player;
  float range = 40.0f;

  const std::vector<Marker>& markers() const { return markers_; }

 protected:
  void onFrame() override;

 private:
  std::vector<Marker> markers_;
};

}  // namespace kit
