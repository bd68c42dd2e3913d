// An interface picture: a sprite tinted by a colour, drawn whole (Simple) or
// only in part (Filled, e.g. a health or reload bar). Lives as long as its
// object. Main thread only.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace engine {

class Image final : public Component {
 public:
  enum class Type { Simple, Filled };

  Image() = default;
  Image(const Image&) = default;

  std::shared_ptr<const Sprite> sprite;     // may be empty: a plain coloured rectangle
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0 … 1
  Type type = Type::Simple;
  bool preserveAspect = false;

  // The drawn part of a Filled image, 0 … 1.
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0 … 1; not-a-number counts as 0.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
