/*
 * Builds a whole-image draw from two triangles, leaving the backend only `texturedTriangles` to
 * supply.
 */
#include "client/Canvas2D.h"

#include <array>

namespace client {

void Canvas2D::drawImage(ImageId image, const SDL_FRect& target) {
  // Vertex colours multiply the image, so opaque white leaves it unchanged.
  constexpr SDL_Color kAsIs{255, 255, 255, 255};
  const float x0 = target.x;
  const float y0 = target.y;
  const float x1 = target.x + target.w;
  const float y1 = target.y + target.h;
  // Both triangles share the diagonal from (x0, y0) to (x1, y1).
  const std::array<SDL_Vertex, 6> quad = {{
      {{x0, y0}, kAsIs, {0.0f, 0.0f}},
      {{x1, y0}, kAsIs, {1.0f, 0.0f}},
      {{x1, y1}, kAsIs, {1.0f, 1.0f}},
      {{x0, y0}, kAsIs, {0.0f, 0.0f}},
      {{x1, y1}, kAsIs, {1.0f, 1.0f}},
      {{x0, y1}, kAsIs, {0.0f, 1.0f}},
  }};
  texturedTriangles(image, quad);
}

}  // namespace client
