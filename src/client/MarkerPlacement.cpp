#include "client/MarkerPlacement.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace client {

MarkerPlacement::MarkerPlacement(glm::vec2 canvas, float topBarBottom)
    : canvas_(canvas),
      low_(kInset, std::max(kInset, topBarBottom + kInset * 0.5f)),
      high_(canvas.x - kInset, canvas.y - kInset) {
  // A canvas too short for the area keeps at least its lower half.
  low_.y = std::min(low_.y, canvas.y * 0.5f);
}

MarkerPlacement::Placed MarkerPlacement::place(std::optional<glm::vec2> seen, float bearing) const {
  if (seen && seen->x > kInset && seen->x < canvas_.x - kInset && seen->y > kInset &&
      seen->y < canvas_.y - kInset) {
    return {true, *seen, {0.0f, 0.0f}};
  }
  const glm::vec2 middle = (low_ + high_) * 0.5f;
  glm::vec2 toward(0.0f);
  if (seen) toward = *seen - middle;
  if (glm::length(toward) < 1e-3f) {
    // Behind the camera: ahead is up the screen, the right to the right.
    const float radians = glm::radians(bearing);
    toward = {std::sin(radians), -std::cos(radians)};
  }
  toward = glm::normalize(toward);
  const glm::vec2 half = (high_ - low_) * 0.5f;
  const float reachX = half.x / std::max(std::abs(toward.x), 1e-4f);
  const float reachY = half.y / std::max(std::abs(toward.y), 1e-4f);
  return {false, middle + toward * std::min(reachX, reachY), toward};
}

}  // namespace client
