/*
 * Queries the elements under the pointer afresh for every frame's log line and for each
 * IsPointerOverUIElement call. The layer number that call compares against is looked up on the
 * first frame; until then it is -1.
 */
#include "ui/UIEventDebug.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"

namespace game {

void UIEventDebug::onFirstFrame() {
  // The probe sits below a root that it keeps for the whole run.
  engine().keepAcrossLoads(*gameObject().parent());
  UILayer = engine::Layers::nameToLayer("UI");
}

void UIEventDebug::onFrame() {
  const std::vector<engine::Ref<engine::GameObject>> hits = engine().interfaceObjectsAtPointer();
  if (!hits.empty() && hits.front()) {
    engine::Log::info("Object: " + hits.front()->name());
  } else {
    engine::Log::info("Object null");
  }
}

bool UIEventDebug::IsPointerOverUIElement() const {
  // Goes through the whole list of hits, not just the front one that the log uses.
  for (const engine::Ref<engine::GameObject>& hit : engine().interfaceObjectsAtPointer()) {
    if (hit && hit->layer() == UILayer) return true;
  }
  return false;
}

}  // namespace game
