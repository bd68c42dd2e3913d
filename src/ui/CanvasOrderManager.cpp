#include "ui/CanvasOrderManager.h"

#include "platform/engine/Engine.h"
#include "ui/UIManager.h"

namespace game {

void CanvasOrderManager::onEnabled() {
  _uiManager = engine().findObjectOfType<UIManager>();
  _uiManager->ChangeCanvasOrder(canvasT);
}

void CanvasOrderManager::onDisabled() {
  // Whichever canvas this panel raised, the gameplay canvas goes back on top.
  _uiManager->ChangeCanvasOrder(0);
}

}  // namespace game
