// The ad label and icon of a reward button: shown exactly while the caller-ID
// setup is not done, read each time the component becomes active (a change
// while shown appears the next time the screen opens). Lives with its
// button. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class SyncMeUIController final : public engine::Component {
 public:
  SyncMeUIController() = default;
  SyncMeUIController(const SyncMeUIController&) = default;

  engine::Ref<engine::GameObject> _adText;
  engine::Ref<engine::GameObject> _adIcon;

 protected:
  void onEnabled() override;
};

}  // namespace game
