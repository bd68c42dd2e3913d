// The rectangle an interface object covers, in screen pixels (x to the right,
// y downwards, origin at the screen's top-left corner). Attached to an object
// on the "UI" layer; lives as long as its object. Main thread only.
//
// `position` and `size` are the layout: where the rectangle lies in its
// parent when the screen has the layout's size (EngineConfig's
// interfaceLayout). On a screen of another shape each parent may be larger or
// smaller than in the layout, and its children share out the difference by
// their anchors: per axis, a stretched rectangle grows with its parent and
// keeps both margins; any other keeps its size and moves by `anchor` times
// the difference (0 keeps its distance to the parent's left or top edge, 1
// to the right or bottom edge, 0.5 stays centred).
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ScreenRect.h"

namespace engine {

class UiRect final : public Component {
 public:
  UiRect() = default;
  UiRect(const UiRect&) = default;

  // Top-left corner relative to the top-left corner of the nearest ancestor
  // that has a UiRect, or to the screen when none has.
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  // Whether the pointer hit test sees this rectangle.
  bool raycastTarget = true;
  glm::vec2 anchor{0.0f};
  bool stretchX = false;
  bool stretchY = false;

  // The rectangle on the screen: laid out in its nearest ancestor rectangle
  // (or in the engine's interface canvas), with the anchors above applied.
  ScreenRect worldRect() const;
};

}  // namespace engine
