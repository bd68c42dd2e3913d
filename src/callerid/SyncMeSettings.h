// The settings indicator of the caller-ID SDK: `_settingsOn` while the SDK is
// initialised, `_settingsOff` while it is not, asked every frame while
// active. Lives with its panel. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class SyncMeSettings final : public engine::Component {
 public:
  SyncMeSettings() = default;
  SyncMeSettings(const SyncMeSettings&) = default;

  engine::Ref<engine::GameObject> _settingsOn;
  engine::Ref<engine::GameObject> _settingsOff;

 protected:
  void onFrame() override;
};

}  // namespace game
