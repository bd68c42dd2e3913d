// The labels and ad icons of the weapon unlock buttons: "Get weapon" without
// icons while rewards come without ads (setup done and "SyncMeShowAds" not
// 1), "Watch an ad to unlock" with icons otherwise. Read each time the
// component becomes active. Lives with its screen. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

namespace game {

class SyncMeWeaponUI final : public engine::Component {
 public:
  SyncMeWeaponUI() = default;
  SyncMeWeaponUI(const SyncMeWeaponUI&) = default;

  std::vector<engine::Ref<engine::Text>> _adText;
  std::vector<engine::Ref<engine::GameObject>> _adIcon;

 protected:
  void onEnabled() override;

 private:
  void SetToWatchAds();
};

}  // namespace game
