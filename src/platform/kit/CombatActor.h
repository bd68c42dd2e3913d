// The part of a character the AI sees: alive or not, and in the kit's list of
// actors that enemy brains look through for a target. A dead actor leaves
// the list; `revive` marks it alive and puts it back. Each game (engine) has
// its own list. Lives as long as its character. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class CombatActor final : public engine::Component {
 public:
  CombatActor() = default;
  CombatActor(const CombatActor&) = default;

  bool isAlive = true;

  // Alive again and back in the list of actors.
  void revive();
  // Marks the actor dead and takes it out of the list (the kit does this on death).
  void markDead();

  // The living actors the AI sees, in the order they joined.
  static const std::vector<engine::Ref<CombatActor>>& actors();
  // Those of them that are player characters, in the same order: what an
  // enemy looks through for a target. Worked out again when an actor joins
  // or leaves, and once a frame (a character becomes the player when its
  // level is built), so a search costs the players, not every actor.
  static const std::vector<engine::Ref<CombatActor>>& players();

 protected:
  void onEnabled() override;
  void onDestroyed() override;

 private:
  void join();
  void leave();
};

}  // namespace kit
