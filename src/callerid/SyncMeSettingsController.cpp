/*
 * Shows one of two buttons according to the setup state, refreshed by the callback lists and
 * directly after each press. Subscriptions are added on enabling and removed on disabling, so the
 * two must stay paired.
 */
#include "callerid/SyncMeSettingsController.h"

#include "callerid/CallerIdSdkBridge.h"
#include "callerid/SyncMeController.h"
#include "platform/engine/Callback.h"

namespace game {

void SyncMeSettingsController::onEnabled() {
  // Changes made while this was disabled reached no subscription, so the state is read afresh
  // here.
  UpdateButtons();
  const auto refresh = engine::Callback<>::bind<&SyncMeSettingsController::UpdateButtons>(this);
  CallerIdSdkBridge::OnSetupDone->add(refresh);
  SyncMeController::OnUnregistered->add(refresh);
}

void SyncMeSettingsController::onDisabled() {
  const auto refresh = engine::Callback<>::bind<&SyncMeSettingsController::UpdateButtons>(this);
  CallerIdSdkBridge::OnSetupDone->remove(refresh);
  SyncMeController::OnUnregistered->remove(refresh);
}

void SyncMeSettingsController::UpdateButtons() {
  _onButton->setActive(SyncMeController::IsSyncMeSetupDone());
  _offButton->setActive(!SyncMeController::IsSyncMeSetupDone());
}

void SyncMeSettingsController::StartSyncMeMenu() {
  SyncMeController::ResumeSyncMe();
  UpdateButtons();
}

void SyncMeSettingsController::StopSyncMeMenu() {
  SyncMeController::StopSyncMe();
  UpdateButtons();
}

}  // namespace game
