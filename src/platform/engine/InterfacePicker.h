// The pointer hit test of the interface: which interface objects lie under a
// screen point. Stateless; reads the engine's objects on the main thread.
#pragma once

#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Engine;
class GameObject;

class InterfacePicker {
 public:
  InterfacePicker() = delete;

  // Every living object active in the hierarchy, on the UI layer, whose
  // enabled UiRect is a raycast target containing (x, y) in screen pixels.
  // Topmost first: higher Canvas::effectiveOrderOf first; among equals, the
  // later one in a depth-first walk of the hierarchy (roots in creation
  // order, across every loaded scene) first.
  static std::vector<Ref<GameObject>> objectsAt(const Engine& engine, float x, float y);
};

}  // namespace engine
