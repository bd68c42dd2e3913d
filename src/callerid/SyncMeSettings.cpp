/*
 * Polls the SDK state on each frame, so the two objects swap without any subscription.
 */
#include "callerid/SyncMeSettings.h"

#include "callerid/SyncMeController.h"

namespace game {

void SyncMeSettings::onFrame() {
  if (SyncMeController::IsSyncMeSDKInitialized()) {
    _settingsOn->setActive(true);
    _settingsOff->setActive(false);
  } else {
    _settingsOn->setActive(false);
    _settingsOff->setActive(true);
  }
}

}  // namespace game
