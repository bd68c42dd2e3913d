#include "client/ReferenceViewport.h"

#include <algorithm>

namespace client {

ReferenceViewport::ReferenceViewport(int width, int height) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  // The side that limits the scale is filled exactly: its bars are 0 wide.
  if (w / kWidth <= h / kHeight) {
    scale_ = w / kWidth;
    origin_ = {0.0f, (h - kHeight * scale_) * 0.5f};
  } else {
    scale_ = h / kHeight;
    origin_ = {(w - kWidth * scale_) * 0.5f, 0.0f};
  }
}

SDL_FRect ReferenceViewport::canvas() const {
  return {origin_.x, origin_.y, kWidth * scale_, kHeight * scale_};
}

SDL_FRect ReferenceViewport::toOutput(const engine::ScreenRect& reference) const {
  const glm::vec2 corner = toOutput(glm::vec2(reference.x, reference.y));
  return {corner.x, corner.y, reference.width * scale_, reference.height * scale_};
}

bool ReferenceViewport::onCanvas(glm::vec2 output) const {
  const glm::vec2 at = toReference(output);
  return at.x >= 0.0f && at.y >= 0.0f && at.x < kWidth && at.y < kHeight;
}

}  // namespace client
