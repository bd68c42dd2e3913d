// One level's entry on the level select screen: the level it stands for and
// the animator that plays its selection ("Reverse" when it loses it). Lives
// with the level select scene. Main thread only.
#pragma once

#include "core/Levels.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class LevelSelectLevel final : public engine::Component {
 public:
  LevelSelectLevel() = default;
  LevelSelectLevel(const LevelSelectLevel&) = default;

  Levels level = Levels::None;
  engine::Ref<engine::Animator> animator;  // has a trigger named "Reverse"

  // Plays the entry's "Reverse" animation (the entry lost the selection).
  void Reverse();
};

}  // namespace game
