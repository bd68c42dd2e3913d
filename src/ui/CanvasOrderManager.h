// Raises one of the interface root's canvases while its panel is active and
// puts the gameplay canvas back on top when the panel goes. Lives with its
// panel. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UIManager;

class CanvasOrderManager final : public engine::Component {
 public:
  CanvasOrderManager() = default;
  CanvasOrderManager(const CanvasOrderManager&) = default;

  std::int32_t canvasT = 0;  // 0 gameplay, 1 ads, 2 back button

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  engine::Ref<UIManager> _uiManager;  // found when the panel last became active
};

}  // namespace game
