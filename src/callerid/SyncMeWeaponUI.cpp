/*
 * Chooses one of two looks for all labels and icons on each activation.
 */
#include "callerid/SyncMeWeaponUI.h"

#include "callerid/SyncMeController.h"

namespace game {

void SyncMeWeaponUI::onEnabled() {
  // The ads-off rule; the stored flag is asked first.
  if (!SyncMeController::AdsDisabled() && SyncMeController::IsSyncMeSetupDone()) {
    for (const engine::Ref<engine::Text>& label : _adText) label->text = "Get weapon";
    for (const engine::Ref<engine::GameObject>& icon : _adIcon) icon->setActive(false);
  } else {
    SetToWatchAds();
  }
}

// Like the other branch, this writes both text and visibility, so nothing is left over from an
// earlier activation. Empty lists are simply passed over.
void SyncMeWeaponUI::SetToWatchAds() {
  for (const engine::Ref<engine::Text>& label : _adText) label->text = "Watch an ad to unlock";
  for (const engine::Ref<engine::GameObject>& icon : _adIcon) icon->setActive(true);
}

}  // namespace game
