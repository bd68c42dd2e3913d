// Builds the objects of the first scene that live for the whole run: the
// services (locator first, analytics counters) and the interface root with
// its canvases and panels — main menu, settings, loading panel, the in-level
// HUD with every widget, rate-us, level complete with its three stars, and
// the three ad pop-ups. Rectangles are in pixels of a 1280 × 720 screen.
// Called from a scene factory, on the main thread.
#pragma once

#include "platform/engine/Engine.h"

namespace game {

class InterfaceContent {
 public:
  static constexpr float kScreenWidth = 1280.0f;
  static constexpr float kScreenHeight = 720.0f;

  // The "Services" root: the locator and the analytics counters.
  static void BuildServices(engine::Engine& engine);
  // The "Interface" root with everything under it.
  static void BuildInterface(engine::Engine& engine);
  // The sprites the interface and the levels show, added to the assets once.
  static void RegisterSprites(engine::Engine& engine);
};

}  // namespace game
