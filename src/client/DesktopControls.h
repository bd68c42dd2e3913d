// A person's input on the desktop turned into the game's input: W A S D or
// the arrow keys walk ("MoveX", "MoveY", as the world layer maps them), the
// mouse aims ("AimX", "AimY", as the world layer maps the pointer), the left button fires ("Fire")
// unless it tapped an interface control, R reloads ("Reload"), 1 2 3 pick the weapons
// ("Weapon1" … "Weapon3"), Escape is the back key. Fingers on a touch
// screen drive the HUD's on-screen sticks where they land on one, and tap
// elsewhere. In a view that looks with the mouse (the 3D view), while a
// level is played with nothing over it, the window keeps the mouse: its
// motion turns the camera, the aim goes through the crosshair in the middle
// and the left button fires; the cursor comes back for any panel, pop-up,
// SDK screen or menu. The pointer aims (and the window takes the mouse)
// only once a mouse has been used: a player on a touch screen aims with the
// aim stick alone, and mouse events that only echo a finger (SDL's copies,
// and those a browser sends within a second of a touch) are left out, so a
// tap is never taken twice. Keeps only what is held; main thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include <glm/vec2.hpp>

#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine
namespace kit {
class TouchStick;
}

namespace client {

class ReferenceViewport;
class WorldLayer;

class DesktopControls {
 public:
  enum class Request { None, Back, Quit };
  // Taps at an output point; true when something took the tap.
  using Tap = std::function<bool(glm::vec2 output)>;

  // Takes one event. `output` is the size of the drawn picture in pixels
  // (finger positions come as shares of it).
  Request handle(const SDL_Event& event, engine::Engine& engine, const ReferenceViewport& viewport,
                 glm::vec2 output, const Tap& tap);
  // Writes the held controls into `input` before a frame, through `world`'s
  // mapping of the keys and of the pointer (on `viewport`'s output). While
  // an SDK screen covers the game (`covered`) nothing aims or fires.
  void apply(engine::Input& input, const WorldLayer& world, const ReferenceViewport& viewport,
             bool covered = false) const;
  // Lets go of everything (the window lost focus, an SDK screen came up).
  void releaseAll(engine::Input& input);

  // Whether the game leaves the mouse to the camera: a level is played (the
  // HUD shown, its player alive), no SDK screen covers it (`covered`), no
  // panel holds the level's pause, and every interface button on the screen
  // is one of the HUD's own controls, so no panel, pop-up or menu waits for
  // a click.
  static bool MouseLookWanted(const engine::Engine& engine, bool covered);
  // Once per drawn frame: takes the mouse for `layer` or gives it back as
  // MouseLookWanted says (for a layer that looks with the mouse), and hands
  // it the mouse's motion since the last call.
  void look(WorldLayer& layer, const engine::Engine& engine, bool covered);
  // Once a finger has touched: tells the player's on-screen sticks which
  // ground directions the view's right and up are, so that on a view that
  // turns (the 3D view's camera eases behind the player) a stick pushed up
  // walks the way the camera looks.
  void frameSticks(engine::Engine& engine, const WorldLayer& world) const;
  // Switches mouse-look on or off (SDL's relative mouse mode).
  void setMouseLook(bool on);
  bool mouseLook() const { return mouseLook_; }
  // The mouse's motion gathered while looking, since the last call, in pixels.
  glm::vec2 takeLook();

  // Mouse events this close after a finger's (SDL's timestamps) echo it.
  static constexpr Uint32 kFingerEchoMs = 1000;

  glm::vec2 move() const;
  bool firing() const { return firing_; }
  glm::vec2 pointer() const { return pointer_; }

 private:
  void key(SDL_Keycode code, bool down, engine::Input& input);
  bool EchoOfAFinger(const SDL_Event& event) const;
  // A finger down, moved or up: on a stick it drives it, elsewhere it taps.
  void finger(const SDL_Event& event, engine::Engine& engine, const ReferenceViewport& viewport,
              glm::vec2 output, const Tap& tap);

  std::set<SDL_Keycode> held_;
  glm::vec2 pointer_{0.0f};
  bool firing_ = false;
  bool mouseLook_ = false;
  bool mouseSeen_ = false;  // a mouse has been used: the pointer aims
  bool fingered_ = false;   // a finger has touched, last at `fingerAt_`
  Uint32 fingerAt_ = 0;
  glm::vec2 look_{0.0f};
  std::map<SDL_FingerID, engine::Ref<kit::TouchStick>> fingers_;
};

}  // namespace client
