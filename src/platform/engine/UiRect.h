// The rectangle an interface object covers, in screen pixels (x to the right,
// y downwards, origin at the screen's top-left corner). Attached to an object
// on the "UI" layer; lives as long as its object. Main thread only.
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

  // The rectangle on the screen: the positions of this and every ancestor
  // rectangle added up, with this rectangle's size.
  ScreenRect worldRect() const;
};

}  // namespace engine
