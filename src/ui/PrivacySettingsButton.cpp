/*
 * Forwards the button's click to ShowConsent on the shared GoogleMobAds instance.
 */
#include "ui/PrivacySettingsButton.h"

#include "ads/GoogleMobAds.h"

namespace game {

void PrivacySettingsButton::ShowPrivacySettingsPopup() {
  GoogleMobAds::instance->ShowConsent();
}

}  // namespace game
