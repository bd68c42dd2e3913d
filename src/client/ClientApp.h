// The game in a window: an OpenGL ES 3.0 window (vsync) with the 2D canvas
// on it, the sound, the game itself (a GameRunner with these settings), the
// chosen view of the level, and the loop — poll SDL's events into the game's
// input, run the engine's fixed-step frames for the real time that passed,
// draw, present. Ends when the window closes or the
// game quits. Owns everything it makes for the length of `run`; main thread
// only.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "game/Settings.h"

namespace game {
class GameRunner;
}

namespace client {

class GameView;
class GlCanvas;
class GlContext;

class ClientApp {
 public:
  // With `frameLimit` above 0 the run also ends after that many frames.
  // `view` names the world layer (WorldLayers; "" for the default).
  ClientApp(game::Settings settings, int width, int height, long long frameLimit = 0,
            std::string view = {});

  // Runs until the window closes, the game quits or the frame limit is
  // reached; returns 0, or 1 when errors were logged. Throws
  // std::runtime_error when no window or GL context opens, and
  // std::invalid_argument for a view of no known name.
  int run(std::ostream& out);

  // Called after each frame with the running game (tests look in here).
  void setFrameObserver(std::function<void(game::GameRunner&)> observer) {
    frameObserver_ = std::move(observer);
  }

 private:
  // The loop: events into the game's input, the frames the real time owes,
  // the picture; returns the frames run.
  long long play(GlContext& window, GlCanvas& canvas, GameView& view, game::GameRunner& game);

  std::function<void(game::GameRunner&)> frameObserver_;
  game::Settings settings_;
  int width_;
  int height_;
  long long frameLimit_;
  std::string view_;
};

}  // namespace client
