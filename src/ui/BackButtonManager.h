// The back key of the main menu: closes the privacy panel, the rate-us panel
// or the settings, in that order, or else opens or closes the quit panel,
// which holds the level paused while it is shown.
// Created with the menu scene and kept for the whole run (it does nothing
// outside "menu"); a later copy destroys its own object at the end of the
// frame. The quit panel's buttons call ContinuePlaying() and ExitGame().
// Main thread only.
#pragma once

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace game {

class BackButtonManager final : public engine::Component {
 public:
  BackButtonManager() = default;
  BackButtonManager(const BackButtonManager&) = default;

  static inline engine::WorldLocal<engine::Ref<BackButtonManager>> instance;

  engine::Ref<engine::GameObject> BackButtonPanel;  // the quit panel (continue or exit)
  engine::Ref<engine::GameObject> rateUsPanel;
  engine::Ref<engine::GameObject> privacyPolicyPanel;
  bool settingsEnabled = false;  // true while the settings are open
  // Its click closes the settings.
  engine::Ref<engine::Button> settingsButton;

  // Flips `settingsEnabled`; the settings button calls it on every tap.
  void SettingEnabled();
  // Asks the host to quit the application.
  void ExitGame();
  // Hides the quit panel and lets go of the pause it held.
  void ContinuePlaying();

 protected:
  void onCreated() override;
  void onFrame() override;

 private:
  void OpenQuitPanel();
};

}  // namespace game
