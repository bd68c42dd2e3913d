// The menu entry that invites the player to the caller-ID service: shown
// while the setup is not done. Follows the state when it becomes active and,
// while active, on a finished setup and on a successful unregistration.
// Lives with its menu. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class SyncMeMenuController final : public engine::Component {
 public:
  SyncMeMenuController() = default;
  SyncMeMenuController(const SyncMeMenuController&) = default;

  engine::Ref<engine::GameObject> _menuButton;

  // Bound in the scene: turn the caller-ID service on or off.
  void StartSyncMeMenu();
  void StopSyncMeMenu();

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  void UpdateButtons();
};

}  // namespace game
