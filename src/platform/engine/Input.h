// Player input as the game reads it during a frame: the back key, the pointer
// and named buttons and axes for the character controls. A driver (the
// headless runner, the desktop client, a test) feeds it between frames: what
// is pressed before a frame is "down" during exactly that frame.
// Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Input {
 public:
  // True during the frame that follows a press.
  bool backKeyDown() const { return backDown_; }
  void pressBackKey() { backQueued_ = true; }

  glm::vec2 pointerPosition() const { return pointer_; }
  void setPointerPosition(glm::vec2 position) { pointer_ = position; }

  // Held buttons ("Fire", "Reload" ...) and their first frame.
  bool buttonHeld(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  void setButton(std::string_view name, bool held);

  // Axes such as "MoveX", "MoveY", −1 … 1; 0 when never set.
  float axis(std::string_view name) const;
  void setAxis(std::string_view name, float value);

 private:
  friend class Engine;
  void beginFrame();
  void endFrame();

  bool backQueued_ = false;
  bool backDown_ = false;
  glm::vec2 pointer_{0.0f};
  std::map<std::string, bool, std::less<>> held_;
  std::map<std::string, bool, std::less<>> pressedQueued_;
  std::map<std::string, bool, std::less<>> down_;
  std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
