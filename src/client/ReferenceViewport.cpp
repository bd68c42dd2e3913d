#include "client/ReferenceViewport.h"

#include <algorithm>

namespace client {

ReferenceViewport::ReferenceViewport(int width, int height) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  // The layout fits whole along the side that limits the scale; the
  // interface's anchors spread it over the room left along the other.
  scale_ = std::min(w / kWidth, h / kHeight);
  size_ = {w / scale_, h / scale_};
}

SDL_FRect ReferenceViewport::canvas() const {
  return {0.0f, 0.0f, size_.x * scale_, size_.y * scale_};
}

SDL_FRect ReferenceViewport::toOutput(const engine::ScreenRect& reference) const {
  const glm::vec2 corner = toOutput(glm::vec2(reference.x, reference.y));
  return {corner.x, corner.y, reference.width * scale_, reference.height * scale_};
}

bool ReferenceViewport::onCanvas(glm::vec2 output) const {
  const glm::vec2 at = toReference(output);
  return at.x >= 0.0f && at.y >= 0.0f && at.x < size_.x && at.y < size_.y;
}

}  // namespace client
