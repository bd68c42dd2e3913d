// The settings screen's privacy button: opens the ads consent form where it
// is still required, then the privacy options form, through the shared ads
// client. No fields. Lives with its button (the interface root, for the whole
// process). Main thread only.
#pragma once

#include "platform/engine/Component.h"

namespace game {

class PrivacySettingsButton final : public engine::Component {
 public:
  PrivacySettingsButton() = default;
  PrivacySettingsButton(const PrivacySettingsButton&) = default;

  // The button's click (bound in the scene). Without an ads client the press
  // ends with a missing-reference error that the host logs.
  void ShowPrivacySettingsPopup();
};

}  // namespace game
