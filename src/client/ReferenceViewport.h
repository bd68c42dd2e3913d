// Where the 1920 × 1080 reference canvas of the interface lies in a window or
// picture of any size: scaled to fit whole, its aspect kept, centred, with
// bars on the two spare sides (letterbox). A plain value; any thread.
#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include "platform/engine/ScreenRect.h"

namespace client {

class ReferenceViewport {
 public:
  static constexpr float kWidth = 1920.0f;
  static constexpr float kHeight = 1080.0f;

  // An output of `width` × `height` pixels; sizes below 1 count as 1.
  ReferenceViewport(int width, int height);

  float scale() const { return scale_; }
  // The canvas's top-left corner in output pixels.
  glm::vec2 origin() const { return origin_; }
  // The canvas's whole area in output pixels.
  SDL_FRect canvas() const;

  glm::vec2 toOutput(glm::vec2 reference) const { return origin_ + reference * scale_; }
  SDL_FRect toOutput(const engine::ScreenRect& reference) const;
  glm::vec2 toReference(glm::vec2 output) const { return (output - origin_) / scale_; }
  // Whether an output point lies on the canvas rather than on a bar.
  bool onCanvas(glm::vec2 output) const;

 private:
  float scale_ = 1.0f;
  glm::vec2 origin_{0.0f};
};

}  // namespace client
