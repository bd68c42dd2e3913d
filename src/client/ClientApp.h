// The game in a window: an OpenGL ES 3.0 window (vsync) with the 2D canvas
// on it, the sound, the game itself (a GameRunner with these settings), the
// chosen view of the level, and the loop — poll SDL's events into the game's
// input, run the engine's fixed-step frames for the real time that passed,
// draw, present. Ends when the window closes or the game quits.
//
// The loop is one `pass` at a time: the desktop's `run` calls it in a loop
// of its own (waiting for the display, or sleeping out the rest of a frame
// without vsync); a browser's page calls it once per animation frame and
// never waits in it. Owns everything it makes from `open` to `close`; main
// thread only.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "game/Settings.h"

namespace game {
class GameRunner;
}

namespace client {

class ReferenceViewport;

class ClientApp {
 public:
  // With `frameLimit` above 0 the run also ends after that many frames.
  // `view` names the world layer (WorldLayers; "" for the default).
  ClientApp(game::Settings settings, int width, int height, long long frameLimit = 0,
            std::string view = {});

  ~ClientApp();
  ClientApp(const ClientApp&) = delete;
  ClientApp& operator=(const ClientApp&) = delete;

  // Runs until the window closes, the game quits or the frame limit is
  // reached; returns 0, or 1 when errors were logged. Throws
  // std::runtime_error when no window or GL context opens, and
  // std::invalid_argument for a view of no known name.
  int run(std::ostream& out);

  // `run` in steps, for a loop driven from outside. `open` makes the window,
  // the sound, the game and its view and starts the game (throwing as `run`
  // does); `pass` takes the waiting events, plays the fixed-step frames the
  // real time since the last pass owes and draws and presents the picture,
  // and returns false once the run is over (the window closed, the game
  // quit, the frame limit reached), drawing nothing more; `close` ends the
  // game, says how the run went on `out` and returns what `run` would.
  void open(std::ostream& out);
  bool pass();
  int close(std::ostream& out);
  // Frames played so far.
  long long frames() const;

  // Called after each frame with the running game (tests look in here).
  void setFrameObserver(std::function<void(game::GameRunner&)> observer) {
    frameObserver_ = std::move(observer);
  }
  // Called once the game is made, before it starts (a page hooks its
  // statuses and its console in here).
  void setStartObserver(std::function<void(game::GameRunner&)> observer) {
    startObserver_ = std::move(observer);
  }

 private:
  // What lives from `open` to `close`.
  struct Session;

  // Events into the game's input (`viewport` and `output` in window
  // points); false once the window asked to close.
  bool takeEvents(Session& session, const ReferenceViewport& viewport, glm::vec2 output);
  // Whether the run may play another frame.
  bool goesOn() const;

  std::function<void(game::GameRunner&)> frameObserver_;
  std::function<void(game::GameRunner&)> startObserver_;
  std::unique_ptr<Session> session_;
  game::Settings settings_;
  int width_;
  int height_;
  long long frameLimit_;
  std::string view_;
};

}  // namespace client
