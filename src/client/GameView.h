// One whole picture of the game: the level from above, the interface in
// canvas order over it, and the SDK screens and toasts over everything,
// fitted to an output of any size, the interface laid out on the output's
// shape by its anchors.
// Also routes a tap at an output point: the SDK screens first, then the
// interface's own hit test. Owns its painter, text cache and views; the
// renderer must outlive it. Main thread only.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <glm/vec2.hpp>

#include "client/InterfaceView.h"
#include "client/SceneView.h"
#include "client/SdkScreens.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"

namespace game {
class GameRunner;
}

namespace client {

class GameView {
 public:
  GameView(SDL_Renderer* renderer, const std::filesystem::path& fontFile);

  // Draws the frame into the renderer's whole output (not presented).
  void draw(game::GameRunner& game);
  // A tap at an output point; true when something took it.
  bool tap(game::GameRunner& game, glm::vec2 output);

  ReferenceViewport viewport() const;
  SceneView& scene() { return scene_; }
  SdkScreens& sdkScreens() { return sdk_; }
  SpritePainter& painter() { return painter_; }

 private:
  SDL_Renderer* renderer_;
  SpritePainter painter_;
  TextCache text_;
  SceneView scene_;
  InterfaceView interface_;
  SdkScreens sdk_;
};

}  // namespace client
