/*
 * Switches a label and an icon together from one reading of the setup state.
 */
#include "callerid/SyncMeUIController.h"

#include "callerid/SyncMeController.h"

namespace game {

void SyncMeUIController::onEnabled() {
  const bool showAd = !SyncMeController::IsSyncMeSetupDone();
  _adText->setActive(showAd);
  _adIcon->setActive(showAd);
}

}  // namespace game
