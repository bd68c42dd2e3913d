// The one rule of the level pause: the level is paused, and the player takes
// no damage, exactly while a panel that holds it is shown (the pause panel,
// the death and rental pop-ups, the quit panel). The panels' owners show and
// hide them through here; every change ends in `Apply`, which pauses or
// resumes the locator's level controller (its timer and enemies) and holds or
// releases the player's damage intake to match. Closing one panel therefore
// never resumes a level that another still holds, and nothing keeps a
// reference to a level once its scene is gone: the level and the player are
// looked up afresh at each change.
//
// One list of holders per game (`engine::WorldLocal`): they are kept as Refs,
// so a destroyed panel simply stops holding. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class LevelPause {
 public:
  LevelPause() = delete;

  // Shows `panel`, which holds the level paused while shown, then applies the rule.
  static void Show(engine::GameObject& panel);
  // Hides `panel`, then applies the rule.
  static void Hide(engine::GameObject& panel);
  // Whether one of the holding panels is shown.
  static bool Held();
  // Pauses or resumes the level in the locator, and holds or releases the
  // player's damage intake, so that both follow Held().
  static void Apply();

 private:
  static std::vector<engine::Ref<engine::GameObject>>& Holders();
};

}  // namespace game
