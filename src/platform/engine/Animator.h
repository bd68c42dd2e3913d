// Drives an object's animations as far as the game sees them: it records the
// triggers set, the state played and the clips it may use; the desktop client
// shows the current state. Its on/off switch is the component's own enabled
// flag. A disabled animator still records triggers (its parameters are kept,
// only playback stops), so enabling it later acts on them. Lives as long as
// its object. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"

namespace engine {

class Animator final : public Component {
 public:
  Animator() = default;
  Animator(const Animator&) = default;

  std::vector<std::shared_ptr<const AnimationClip>> clips;

  // Records the trigger, enabled or not, and marks it pending.
  void setTrigger(std::string_view name);
  // Clears a pending trigger; the record of triggers set stays.
  void resetTrigger(std::string_view name);
  bool isTriggerPending(std::string_view name) const;
  // Every trigger set so far, oldest first.
  const std::vector<std::string>& triggers() const { return triggers_; }
  // The most recent trigger set; "" before the first.
  const std::string& lastTrigger() const;

  // Switches to the state of that name at once.
  void play(std::string_view stateName) { currentState_ = std::string(stateName); }
  // "" before the first play.
  const std::string& currentState() const { return currentState_; }

 private:
  std::vector<std::string> triggers_;
  std::vector<std::string> pending_;
  std::string currentState_;
};

}  // namespace engine
