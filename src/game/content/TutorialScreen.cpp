#include "game/content/TutorialScreen.h"

#include "core/SceneManagement.h"
#include "platform/engine/Engine.h"
#include "ui/GameplayReferences.h"
#include "ui/UIManager.h"

namespace game {

void TutorialScreen::onEnabled() {
  // Without an interface root (a tutorial loaded on its own) there is
  // nothing to hide.
  engine::Ref<UIManager> ui = engine().findObjectOfType<UIManager>(true);
  if (!ui) return;
  for (const engine::Ref<engine::GameObject>& panel : {ui->loading, ui->mainMenu, ui->settings}) {
    if (panel) panel->setActive(false);
  }
  if (ui->gameplay) ui->gameplay->gameObject().setActive(false);
}

void TutorialScreen::onFrame() {
  if (engine().input().backKeyDown()) ReturnToMenu();
}

void TutorialScreen::ReturnToMenu() {
  if (leaving_) return;
  leaving_ = true;
  loading->setActive(true);
  SceneManagement::Load(kReturnScene);
}

}  // namespace game
