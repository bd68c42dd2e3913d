// One whole picture of the game: the level as its world layer shows it (GL
// first, then its marks on the 2D canvas), the interface in canvas order
// over it, and the SDK screens and toasts over everything, fitted to an
// output of any size, the interface laid out on the output's shape by its
// anchors.
// Also routes a tap at an output point: the SDK screens first, then the
// interface's own hit test. Owns its painter, text cache, world layer and
// views; the canvas must outlive it. Main thread only.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>

#include "client/Canvas2D.h"
#include "client/InterfaceView.h"
#include "client/SdkScreens.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"
#include "client/WorldLayer.h"

namespace game {
class GameRunner;
}

namespace client {

class GameView {
 public:
  // The empty output behind everything.
  static constexpr SDL_Color kBackdrop{12, 14, 20, 255};

  // Throws std::invalid_argument without a world layer.
  GameView(Canvas2D& canvas, const std::filesystem::path& fontFile,
           std::unique_ptr<WorldLayer> world);

  // Draws the frame into the canvas's whole output and flushes it (not
  // presented).
  void draw(game::GameRunner& game);
  // A tap at an output point; true when something took it.
  bool tap(game::GameRunner& game, glm::vec2 output);

  ReferenceViewport viewport() const;
  WorldLayer& world() { return *world_; }
  SdkScreens& sdkScreens() { return sdk_; }
  SpritePainter& painter() { return painter_; }

 private:
  Canvas2D& canvas_;
  SpritePainter painter_;
  TextCache text_;
  std::unique_ptr<WorldLayer> world_;
  InterfaceView interface_;
  SdkScreens sdk_;
};

}  // namespace client
