/*
 * Climbs from the object through its parents and takes the first canvas found, the object's own
 * included.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/GameObject.h"

namespace engine {

int Canvas::effectiveOrderOf(const GameObject& object) {
  for (const GameObject* node = &object; node != nullptr; node = node->parent().tryGet()) {
    if (Ref<Canvas> canvas = node->getComponent<Canvas>()) return canvas->sortingOrder;
  }
  return 0;
}

}  // namespace engine
