// A diagnostic probe of the interface: logs every frame which interface
// element is selected, and tells whether the pointer is over the interface.
// The host keeps no selection of its own, so the selected element is the
// topmost interface element under the pointer. Keeps its parent object across
// scene loads from its first frame on. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace game {

class UIEventDebug final : public engine::Component {
 public:
  UIEventDebug() = default;
  UIEventDebug(const UIEventDebug&) = default;

  // True when an element hit at the pointer is on the "UI" layer.
  bool IsPointerOverUIElement() const;

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  std::int32_t UILayer = -1;  // the number of the layer named "UI"
};

}  // namespace game
