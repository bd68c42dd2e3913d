// The on/off pair of the caller-ID service in the settings: the "on" button
// shows while the setup is done, the "off" button while it is not. Follows
// the state when it becomes active, after its own presses and, while active,
// on a finished setup and on a successful unregistration. Lives with its
// panel. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class SyncMeSettingsController final : public engine::Component {
 public:
  SyncMeSettingsController() = default;
  SyncMeSettingsController(const SyncMeSettingsController&) = default;

  engine::Ref<engine::GameObject> _onButton;
  engine::Ref<engine::GameObject> _offButton;

  // Shows the button that matches the setup state.
  void UpdateButtons();
  // Bound in the scene: turn the service on or off, then refresh (the SDK's
  // answer arrives later through the callback lists).
  void StartSyncMeMenu();
  void StopSyncMeMenu();

 protected:
  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace game
