// A rectangle on the screen in pixels: top-left corner and size. A plain
// value; any thread.
#pragma once

namespace engine {

struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // The left and top edges belong to the rectangle, the right and bottom
  // edges to the next one, so neighbours never both claim a point. An empty
  // rectangle contains nothing.
  bool contains(float px, float py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine
