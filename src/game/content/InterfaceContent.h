// Builds the objects of the first scene, "menu". Most of them live for the
// whole run: the services (locator first, analytics counters) and the
// interface root with its canvases and panels — main menu with the version
// label, settings (sound and music switches, privacy settings, privacy
// policy, the caller-ID on/off pair and SDK indicator), loading panel, the
// in-level HUD with every widget and the pause panel, rate-us, level complete
// with its three stars and next-level control, the quit panel and the three
// ad pop-ups — and the back-key manager. The background music belongs to the
// scene and starts again with each load of it.
// Rectangles are in pixels of the 1920 × 1080 reference canvas; every object
// on the "UI" layer has one with a non-zero size. The object names and paths
// that scripts and tests use are listed in docs/objects.md.
// Called from a scene factory, on the main thread.
#pragma once

namespace engine {
class Engine;
}

namespace game {

class InterfaceContent {
 public:
  static constexpr float kScreenWidth = 1920.0f;
  static constexpr float kScreenHeight = 1080.0f;
  // The loading panel's own canvas order: above every other canvas, of the
  // interface root (raised, 90) and of every scene, so that nothing under
  // it is seen or takes a tap while a scene loads.
  static constexpr int kLoadingCanvasOrder = 200;

  // The "Services" root: the locator and the analytics counters.
  static void BuildServices(engine::Engine& engine);
  // The "Interface" root with everything under it, the "BackButton" root
  // with the back-key manager and the scene's "Music".
  static void BuildInterface(engine::Engine& engine);
  // The sprites the interface and the levels show, added to the assets once.
  static void RegisterSprites(engine::Engine& engine);
  // The menu's music tracks, added to the assets once.
  static void RegisterMusic(engine::Engine& engine);
};

}  // namespace game
