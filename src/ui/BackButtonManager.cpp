#include "ui/BackButtonManager.h"

#include "core/SceneManagement.h"
#include "level/LevelPause.h"
#include "platform/engine/Engine.h"

namespace game {

void BackButtonManager::onCreated() {
  if (instance.exists()) {
    engine().destroy(gameObject());
    return;
  }
  instance = engine::Ref<BackButtonManager>(this);
  engine().keepAcrossLoads(gameObject());
}

void BackButtonManager::onFrame() {
  if (SceneManagement::Name() != "menu") return;
  if (!privacyPolicyPanel || !rateUsPanel) return;
  const bool back = engine().input().backKeyDown();
  if (privacyPolicyPanel->activeSelf()) {
    if (back) privacyPolicyPanel->setActive(false);
  } else if (rateUsPanel->activeSelf()) {
    if (back) rateUsPanel->setActive(false);
  } else if (settingsEnabled) {
    // As a tap: the button's handlers close the settings and call SettingEnabled().
    if (back) settingsButton->click();
  } else if (BackButtonPanel->activeSelf()) {
    // Hiding the panel lets go of the pause it held, as ContinuePlaying() does.
    if (back) LevelPause::Hide(*BackButtonPanel);
  } else if (back) {
    OpenQuitPanel();
  }
}

void BackButtonManager::OpenQuitPanel() {
  // The menu has neither a player nor a level controller of its own: the
  // pause applies only to what the locator holds.
  LevelPause::Show(*BackButtonPanel);
}

void BackButtonManager::SettingEnabled() {
  settingsEnabled = !settingsEnabled;
}

void BackButtonManager::ExitGame() {
  engine().store().flushSoon();
  engine().application().quit();
}

void BackButtonManager::ContinuePlaying() {
  LevelPause::Hide(*BackButtonPanel);
}

}  // namespace game
