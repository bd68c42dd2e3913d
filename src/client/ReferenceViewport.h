// How the interface's 1920 × 1080 layout maps onto a window or picture of any
// size: scaled so that the layout fits along the side that limits it, the
// canvas filling the whole output, so a wider (or taller) output has a wider
// (or taller) canvas, which the interface's anchors share out. A plain value;
// any thread.
#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include "platform/engine/ScreenRect.h"

namespace client {

class ReferenceViewport {
 public:
  // The interface's layout, in reference pixels.
  static constexpr float kWidth = 1920.0f;
  static constexpr float kHeight = 1080.0f;

  // An output of `width` × `height` pixels; sizes below 1 count as 1.
  ReferenceViewport(int width, int height);

  float scale() const { return scale_; }
  // The whole output in reference pixels: the layout's size along the side
  // that limits the scale, more along the other.
  glm::vec2 size() const { return size_; }
  glm::vec2 middle() const { return size_ * 0.5f; }
  // The canvas's area in output pixels: the whole output.
  SDL_FRect canvas() const;

  glm::vec2 toOutput(glm::vec2 reference) const { return reference * scale_; }
  SDL_FRect toOutput(const engine::ScreenRect& reference) const;
  glm::vec2 toReference(glm::vec2 output) const { return output / scale_; }
  // Whether an output point lies on the canvas.
  bool onCanvas(glm::vec2 output) const;

 private:
  float scale_ = 1.0f;
  glm::vec2 size_{kWidth, kHeight};
};

}  // namespace client
