// The pointer hit test of the interface: which interface objects lie under a
// screen point, and which control a tap there reaches. Stateless; reads the
// engine's objects on the main thread.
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
  // The object whose button or toggle a tap at (x, y) goes to: the topmost
  // object there, or the nearest of its ancestors, that carries one. The
  // topmost object alone decides, so a panel without a control takes the tap
  // and nothing under it does. Empty when that object lies in no control.
  static Ref<GameObject> controlAt(const Engine& engine, float x, float y);
  // The same for a tap whose topmost object is `topmost` (the first of
  // objectsAt).
  static Ref<GameObject> controlOf(GameObject& topmost);
};

}  // namespace engine
