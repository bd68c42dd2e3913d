/*
 * Keeps what the events say is held and writes it into the engine's input. As events arrive,
 * handle sets the one-shot buttons and the pointer position and drives the sticks at once, while
 * walking, aiming and firing wait in members until apply writes them before a tick. After the
 * events of a pass, look decides whether the camera owns the mouse and hands over the motion
 * gathered so far. That choice changes how handle reads the mouse events that follow: as camera
 * motion and plain firing, or as a cursor that may tap a control.
 */
#include "client/DesktopControls.h"

#include <algorithm>

#include "client/InterfaceView.h"
#include "client/ReferenceViewport.h"
#include "client/WorldLayer.h"
#include "level/LevelPause.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/TouchInputDriver.h"
#include "platform/kit/TouchStick.h"

namespace client {

namespace {

// The one-shot buttons by key.
const char* ButtonOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_r:
      return "Reload";
    case SDLK_1:
    case SDLK_KP_1:
      return "Weapon1";
    case SDLK_2:
    case SDLK_KP_2:
      return "Weapon2";
    case SDLK_3:
    case SDLK_KP_3:
      return "Weapon3";
    default:
      // Null tells key that the code has no button; the walk keys live only in held_ and reach the
      // game through move.
      return nullptr;
  }
}

// The shown stick under a reference-canvas point, and its centre and radius.
engine::Ref<kit::TouchStick> StickAt(engine::Engine& engine, glm::vec2 at) {
  for (const engine::Ref<kit::TouchStick>& stick : engine.findObjectsOfType<kit::TouchStick>()) {
    const engine::Ref<engine::UiRect> rect = stick->getComponent<engine::UiRect>();
    // Where sticks overlap, the first one listed wins; a stick without a rect can't be hit.
    if (rect && rect->worldRect().contains(at.x, at.y)) return stick;
  }
  return {};
}

// Where a point lies on a stick: −1 … 1 each way, up the screen positive.
glm::vec2 StickOffset(const kit::TouchStick& stick, glm::vec2 at) {
  // The rect is used unchecked, so the stick must have one; StickAt picks only sticks that do.
  const engine::ScreenRect rect = stick.getComponent<engine::UiRect>()->worldRect();
  const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  // The floor of 1 keeps a rect of no size from dividing by zero. For a 200 by 200 rect at (100,
  // 100) the centre is (200, 200) and the radius 100, so the point (250, 150) gives (0.5, -0.5),
  // returned as (0.5, 0.5).
  const float radius = std::max(1.0f, std::min(rect.width, rect.height) * 0.5f);
  const glm::vec2 offset = (at - centre) / radius;
  return {offset.x, -offset.y};
}

}  // namespace

// Either key of a pair counts once and opposites cancel: D with the left arrow gives 0 across. W
// with D gives (1, 1), which is not scaled to unit length here.
glm::vec2 DesktopControls::move() const {
  const auto down = [this](SDL_Keycode a, SDL_Keycode b) {
    return held_.contains(a) || held_.contains(b) ? 1.0f : 0.0f;
  };
  return {down(SDLK_d, SDLK_RIGHT) - down(SDLK_a, SDLK_LEFT),
          down(SDLK_w, SDLK_UP) - down(SDLK_s, SDLK_DOWN)};
}

void DesktopControls::key(SDL_Keycode code, bool down, engine::Input& input) {
  if (down) {
    held_.insert(code);
  } else {
    held_.erase(code);
  }
  if (const char* button = ButtonOf(code)) input.setButton(button, down);
}

DesktopControls::Request DesktopControls::handle(const SDL_Event& event, engine::Engine& engine,
                                                 const ReferenceViewport& viewport,
                                                 glm::vec2 output, const Tap& tap) {
  engine::Input& input = engine.input();
  if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
      event.type == SDL_FINGERUP) {
    finger(event, engine, viewport, output, tap);
    return Request::None;
  }
  if (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
      event.type == SDL_MOUSEBUTTONUP) {
    // Comes before mouseSeen_ is set, so that the mouse copy of a tap doesn't turn on pointer
    // aiming for a touch player.
    if (EchoOfAFinger(event)) return Request::None;
    mouseSeen_ = true;
  }
  switch (event.type) {
    case SDL_QUIT:
      return Request::Quit;
    case SDL_KEYDOWN:
      // Auto-repeat is dropped, so holding Escape asks for Back once.
      if (event.key.repeat) return Request::None;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        return Request::Back;
      }
      key(event.key.keysym.sym, true, input);
      return Request::None;
    case SDL_KEYUP:
      key(event.key.keysym.sym, false, input);
      return Request::None;
    case SDL_WINDOWEVENT:
      // A release that goes to another window doesn't arrive here, and its control would stay
      // held.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);
      return Request::None;
    case SDL_MOUSEMOTION:
      // Motion adds up over the events of a pass, 3 and then 5 pixels giving 8, until look takes
      // the sum.
      if (mouseLook_) {
        // The camera turns; the aim stays on the crosshair in the middle.
        look_ +=
            glm::vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
        pointer_ = output * 0.5f;
        input.setPointerPosition(viewport.toReference(pointer_));
        return Request::None;
      }
      pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      input.setPointerPosition(viewport.toReference(pointer_));
      return Request::None;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return Request::None;
      if (mouseLook_) {
        // No cursor to click with: the button only fires.
        firing_ = true;
        return Request::None;
      }
      pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      input.setPointerPosition(viewport.toReference(pointer_));
      // A click on an interface control is only that; anywhere else it fires.
      firing_ = !tap(pointer_);
      return Request::None;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) firing_ = false;
      return Request::None;
    default:
      return Request::None;
  }
}

void DesktopControls::finger(const SDL_Event& event, engine::Engine& engine,
                             const ReferenceViewport& viewport, glm::vec2 output, const Tap& tap) {
  // Each finger event, the lift included, restarts the time that EchoOfAFinger measures from.
  fingerAt_ = event.tfinger.timestamp;
  fingered_ = true;
  const glm::vec2 at(event.tfinger.x * output.x, event.tfinger.y * output.y);
  const auto found = fingers_.find(event.tfinger.fingerId);
  switch (event.type) {
    case SDL_FINGERDOWN: {
      const glm::vec2 reference = viewport.toReference(at);
      // Only the landing point chooses a stick. The finger then keeps it wherever it slides, and a
      // finger that landed elsewhere taps once and drives nothing when dragged onto a stick.
      if (engine::Ref<kit::TouchStick> stick = StickAt(engine, reference)) {
        stick->touch(StickOffset(*stick, reference));
        fingers_[event.tfinger.fingerId] = stick;
      } else {
        tap(at);
      }
      return;
    }
    case SDL_FINGERMOTION:
      if (found == fingers_.end() || !found->second) return;
      found->second->touch(StickOffset(*found->second, viewport.toReference(at)));
      return;
    case SDL_FINGERUP:
      if (found == fingers_.end()) return;
      if (found->second) found->second->release();
      // The entry goes even when its reference is empty, so a later finger with the same id starts
      // afresh.
      fingers_.erase(found);
      return;
    default:
      return;
  }
}

void DesktopControls::apply(engine::Input& input, const WorldLayer& world,
                            const ReferenceViewport& viewport, bool covered) const {
  const glm::vec2 walk = world.moveAxes(move());
  input.setAxis("MoveX", walk.x);
  input.setAxis("MoveY", walk.y);
  // Without a mouse there is no pointer to aim at: a player on a touch
  // screen aims with the aim stick alone.
  std::optional<glm::vec2> aim;
  if (!covered && mouseSeen_) aim = world.aimAxes(viewport.toReference(pointer_));
  // Zeros are written when there is no aim, so the axes don't keep the last direction; "Fire"
  // below needs an aim too.
  input.setAxis("AimX", aim ? aim->x : 0.0f);
  input.setAxis("AimY", aim ? aim->y : 0.0f);
  input.setButton("Fire", firing_ && aim.has_value());
}

void DesktopControls::frameSticks(engine::Engine& engine, const WorldLayer& world) const {
  if (!fingered_) return;
  // The unit directions go through the same mapping as the walk keys, so sticks and keys agree on
  // which way is up.
  const glm::vec2 right = world.moveAxes({1.0f, 0.0f});
  const glm::vec2 up = world.moveAxes({0.0f, 1.0f});
  for (const engine::Ref<kit::TouchInputDriver>& driver :
       engine.findObjectsOfType<kit::TouchInputDriver>()) {
    driver->setStickFrame(right, up);
  }
}

bool DesktopControls::MouseLookWanted(const engine::Engine& engine, bool covered) {
  if (covered) return false;
  const engine::Ref<engine::GameObject> hud = engine.findObject("HUD");
  if (!hud || !hud->activeInHierarchy()) return false;
  bool playing = false;
  for (const engine::Ref<kit::CharacterDriver>& driver :
       engine.findObjectsOfType<kit::CharacterDriver>()) {
    playing = playing || (driver->isPlayer && driver->isAlive);
  }
  if (!playing) return false;
  // The panels that pause the level, and any other shown button that is not
  // one of the HUD's own controls (its children), belong to a panel, a
  // pop-up or a menu that waits for a click.
  if (game::LevelPause::Held()) return false;
  for (const engine::GameObject* object : InterfaceView::drawOrder(engine)) {
    if (!object->getComponent<engine::Button>()) continue;
    const engine::GameObject* parent = object->parentInWalk();
    // Only a direct child of the HUD counts as its control. A button nested deeper, or one with no
    // parent, frees the mouse.
    if (!parent || !hud.refersTo(*parent)) return false;
  }
  return true;
}

void DesktopControls::setMouseLook(bool on) {
  // look calls this on every pass, so without the early return the motion just gathered and a held
  // fire press would be wiped each time.
  if (on == mouseLook_) return;
  mouseLook_ = on;
  look_ = glm::vec2(0.0f);
  // A press held into a panel would keep firing once the panel has gone.
  firing_ = false;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

glm::vec2 DesktopControls::takeLook() {
  const glm::vec2 taken = look_;
  look_ = glm::vec2(0.0f);
  return taken;
}

bool DesktopControls::EchoOfAFinger(const SDL_Event& event) const {
  // SDL's own copies of touches, and the browser's (a page's mouse events
  // that follow a tap).
  const Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
  if (which == SDL_TOUCH_MOUSEID) return true;
  // A click 400 ms after a touch is an echo, one after 1200 ms is not. The unsigned difference
  // stays right when the timestamps wrap, and fingered_ keeps mouse events in the first second
  // from matching the initial fingerAt_ of 0.
  return fingered_ && event.common.timestamp - fingerAt_ < kFingerEchoMs;
}

void DesktopControls::look(WorldLayer& layer, const engine::Engine& engine, bool covered) {
  // The switch comes before takeLook, so motion gathered under the old mode is dropped and doesn't
  // turn the camera.
  setMouseLook(layer.looksWithMouse() && mouseSeen_ && MouseLookWanted(engine, covered));
  layer.turn(takeLook());
}

void DesktopControls::releaseAll(engine::Input& input) {
  // Loops over a copy because key erases from held_, which would invalidate the iterator of the
  // set itself.
  for (const SDL_Keycode code : std::set<SDL_Keycode>(held_)) key(code, false, input);
  firing_ = false;
  for (auto& [finger, stick] : fingers_) {
    if (stick) stick->release();
  }
  fingers_.clear();
  // "Fire" belongs to no key in ButtonOf, so the loop over the keys doesn't lift it.
  input.setButton("Fire", false);
}

}  // namespace client
