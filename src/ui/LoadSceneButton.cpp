/*
 * Polls the back key each frame and switches scenes and level pages by toggling objects. Both load
 * methods end in SceneManagement::Load, and the back key takes the one that needs the loading
 * panel.
 */
#include "ui/LoadSceneButton.h"

#include "core/SceneManagement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void LoadSceneButton::onFrame() {
  if (!engine().input().backKeyDown()) return;
  // One press closes one popup, so with both open it takes three presses to reach the menu.
  if (grenadePopup->activeSelf()) {
    grenadePopup->setActive(false);
  } else if (weaponPowerupPopup->activeSelf()) {
    weaponPowerupPopup->setActive(false);
  } else {
    LoadSceneWithLoader("menu");
  }
}

void LoadSceneButton::LoadScene(std::string_view _name) {
  SceneManagement::Load(_name);
}

void LoadSceneButton::LoadSceneWithLoader(std::string_view _name) {
  if (!loading) {
    engine::Log::warning("No UI Manager - Can't load scene", textForm());
    return;
  }
  loading->setActive(true);
  SceneManagement::Load(_name);
}

void LoadSceneButton::EnableFirst6Levels() {
  arrow1->setActive(true);
  arrow2->setActive(false);
  first6Levels->setActive(true);
  second6Levels->setActive(false);
}

void LoadSceneButton::EnableSecond6Levels() {
  arrow1->setActive(false);
  arrow2->setActive(true);
  first6Levels->setActive(false);
  second6Levels->setActive(true);
}

}  // namespace game
