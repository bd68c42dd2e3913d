#include "platform/engine/UiRect.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace {

// One axis: the rectangle's start and length in a parent that starts at
// `parentStart` and is `extra` longer than in the layout.
void Place(float parentStart, float extra, float position, float length, float anchor, bool stretch,
           float& start, float& out) {
  start = parentStart + position + (stretch ? 0.0f : anchor * extra);
  out = length + (stretch ? extra : 0.0f);
}

}  // namespace

ScreenRect UiRect::worldRect() const {
  ScreenRect parent;
  glm::vec2 laidOutIn;
  Ref<UiRect> above;
  for (Ref<GameObject> up = gameObject().parent(); up && !above; up = up->parent()) {
    above = up->getComponent<UiRect>();
  }
  if (above) {
    parent = above->worldRect();
    laidOutIn = above->size;
  } else {
    const glm::vec2 canvas = engine().interfaceCanvas();
    parent = ScreenRect{0.0f, 0.0f, canvas.x, canvas.y};
    laidOutIn = engine().config().interfaceLayout;
  }
  ScreenRect out;
  Place(parent.x, parent.width - laidOutIn.x, position.x, size.x, anchor.x, stretchX, out.x,
        out.width);
  Place(parent.y, parent.height - laidOutIn.y, position.y, size.y, anchor.y, stretchY, out.y,
        out.height);
  return out;
}

}  // namespace engine
