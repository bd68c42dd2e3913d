// A line of interface text: what it says, its size, colour and alignment.
// The desktop client draws it inside the object's UiRect; game code and tests
// read and write it. Lives as long as its object. Main thread only.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class Text final : public Component {
 public:
  enum class Alignment { Left, Center, Right };

  Text() = default;
  Text(const Text&) = default;

  std::string text;
  int fontSize = 24;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0 … 1
  Alignment alignment = Alignment::Center;
};

}  // namespace engine
