// The player's health bar: each frame its fill follows the health of its
// target's CharacterVitality (health / max, clamped to 0 … 1, on the Image on
// this object); the extra-health fill is a separate object the HUD shows or
// hides. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kit {

class HealthGauge final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> extraHealthFill;

  // The fill last shown, 0 … 1.
  float fill() const { return fill_; }

 protected:
  void onFrame() override;

 private:
  float fill_ = 1.0f;
};

}  // namespace kit
