// The root of a group of interface objects, with the order in which the group
// is drawn and hit-tested: a higher sorting order lies on top. Lives as long
// as its object. Main thread only.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class GameObject;

class Canvas final : public Component {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  // Kept for the drawing client; the order an object gets is always that of
  // its nearest canvas (see effectiveOrderOf), set or not.
  bool overrideSorting = false;
  int sortingOrder = 0;

  // The sortingOrder of the nearest living Canvas on `object` or its
  // ancestors; 0 when there is none.
  static int effectiveOrderOf(const GameObject& object);
};

}  // namespace engine
