/*
 * Keeps the invitation button in step with the setup state through two callback lists. Presses do
 * not refresh it themselves; the change shows once one of the lists calls `UpdateButtons`.
 */
#include "callerid/SyncMeMenuController.h"

#include "callerid/CallerIdSdkBridge.h"
#include "callerid/SyncMeController.h"
#include "platform/engine/Callback.h"

namespace game {

void SyncMeMenuController::onEnabled() {
  UpdateButtons();
  const auto refresh = engine::Callback<>::bind<&SyncMeMenuController::UpdateButtons>(this);
  CallerIdSdkBridge::OnSetupDone->add(refresh);
  SyncMeController::OnUnregistered->add(refresh);
}

void SyncMeMenuController::onDisabled() {
  // Built from the same method and object as in `onEnabled`, so it matches the entries added
  // there.
  const auto refresh = engine::Callback<>::bind<&SyncMeMenuController::UpdateButtons>(this);
  CallerIdSdkBridge::OnSetupDone->remove(refresh);
  SyncMeController::OnUnregistered->remove(refresh);
}

void SyncMeMenuController::UpdateButtons() {
  _menuButton->setActive(!SyncMeController::IsSyncMeSetupDone());
}

void SyncMeMenuController::StartSyncMeMenu() {
  SyncMeController::ResumeSyncMe();
}

void SyncMeMenuController::StopSyncMeMenu() {
  SyncMeController::StopSyncMe();
}

}  // namespace game
