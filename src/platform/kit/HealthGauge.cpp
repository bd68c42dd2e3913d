/*
 * Recomputes the fill from scratch each frame, so losing the target empties the bar at once.
 */
#include "platform/kit/HealthGauge.h"

#include <algorithm>

#include "platform/engine/Image.h"
#include "platform/kit/CharacterVitality.h"

namespace kit {

void HealthGauge::onFrame() {
  float shown = 0.0f;  // no target, or a target without health: an empty bar
  if (target) {
    if (engine::Ref<CharacterVitality> vitality = target->getComponent<CharacterVitality>()) {
      // A maximum of 0 must not be divided by; the clamp turns 120 of 100 into 1.
      shown = vitality->maxHealth > 0.0f
                  ? std::clamp(vitality->health / vitality->maxHealth, 0.0f, 1.0f)
                  : 0.0f;
    }
  }
  fill_ = shown;
  if (engine::Ref<engine::Image> image = getComponent<engine::Image>()) {
    image->setFillAmount(fill_);
  }
}

}  // namespace kit
