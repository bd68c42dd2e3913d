// The game in a window: SDL's window and renderer (vsync), the sound, the
// game itself (a GameRunner with these settings) and the loop — poll SDL's
// events into the game's input, run the engine's fixed-step frames for the
// real time that passed, draw, present. Ends when the window closes or the
// game quits. Owns everything it makes for the length of `run`; main thread
// only.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/Settings.h"

namespace game {
class GameRunner;
}

namespace client {

class ClientApp {
 public:
  // With `frameLimit` above 0 the run also ends after that many frames.
  ClientApp(game::Settings settings, int width, int height, long long frameLimit = 0);

  // Runs until the window closes, the game quits or the frame limit is
  // reached; returns 0, or 1 when errors were logged. Throws
  // std::runtime_error when no window opens.
  int run(std::ostream& out);

  // Called after each frame with the running game (tests look in here).
  void setFrameObserver(std::function<void(game::GameRunner&)> observer) {
    frameObserver_ = std::move(observer);
  }

 private:
  std::function<void(game::GameRunner&)> frameObserver_;
  game::Settings settings_;
  int width_;
  int height_;
  long long frameLimit_;
};

}  // namespace client
