/*
 * Turns input fed between frames into flags that last one frame: presses are queued, beginFrame
 * publishes the queue and endFrame drops what was published.
 */
#include "platform/engine/Input.h"

namespace engine {

bool Input::buttonHeld(std::string_view name) const {
  auto it = held_.find(name);
  return it != held_.end() && it->second;
}

bool Input::buttonDown(std::string_view name) const {
  auto it = down_.find(name);
  return it != down_.end() && it->second;
}

void Input::setButton(std::string_view name, bool held) {
  auto it = held_.find(name);
  const bool wasHeld = it != held_.end() && it->second;
  held_.insert_or_assign(std::string(name), held);
  // Only a change from released to held queues a press. Setting true twice queues one, and
  // releasing before the next frame leaves it queued.
  if (held && !wasHeld) pressedQueued_.insert_or_assign(std::string(name), true);
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
  axes_.insert_or_assign(std::string(name), value);
}

void Input::beginFrame() {
  backDown_ = backQueued_;
  backQueued_ = false;
  down_ = std::move(pressedQueued_);
  // A moved-from map has unspecified contents, so it is emptied explicitly.
  pressedQueued_.clear();
}

void Input::endFrame() {
  backDown_ = false;
  down_.clear();
}

}  // namespace engine
