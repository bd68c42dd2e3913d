#include "platform/engine/UiRect.h"

#include "platform/engine/GameObject.h"

namespace engine {

ScreenRect UiRect::worldRect() const {
  glm::vec2 corner = position;
  for (Ref<GameObject> above = gameObject().parent(); above; above = above->parent()) {
    if (Ref<UiRect> rect = above->getComponent<UiRect>()) corner += rect->position;
  }
  return ScreenRect{corner.x, corner.y, size.x, size.y};
}

}  // namespace engine
