// The "new" banner on the menu button that opens the weapons screen: shown
// until the player has pressed that button once, which is remembered in the
// stored player data. Lives with the menu scene. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class NewButtonWeapons final : public engine::Component {
 public:
  NewButtonWeapons() = default;
  NewButtonWeapons(const NewButtonWeapons&) = default;

  // Stored key: 1 once the banner was dismissed.
  static constexpr std::string_view newBannerKey = "NewBannerKey";

  engine::Ref<engine::GameObject> newBannerObject;

  // Remembers the dismissal (bound to the weapons button); the banner itself
  // goes at the next first frame.
  void DisableNewBanner();

 protected:
  // Shows the banner while it was never dismissed, hides it otherwise.
  void onFirstFrame() override;
};

}  // namespace game
