/*
 * Feeds hand-made SDL events to the desktop controls and checks the resulting game input. handle()
 * takes one event at a time: it passes keys for buttons on at once, reports taps through a
 * callback and returns a request such as Back or Quit. Walking, aiming and firing take a second
 * step, apply(), which writes the held state to the input using the player's place on the screen,
 * or no place outside a level. Tests therefore send events first and call apply() before reading
 * those values.
 */
#include "client/DesktopControls.h"

#include <gtest/gtest.h>

#include "client/ReferenceViewport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/MoveStick.h"
#include "support/EngineTest.h"

namespace client {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  // SDL marks the repeats of a held key in this field; the back key test depends on it.
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  // Names an ordinary mouse. SDL uses a special id here for mouse events it derives from touches.
  event.button.which = 0;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixels, so
// tests divide by 1920 and 1080.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

class DesktopControlsTest : public testing_support::EngineTest {
 protected:
  // Window and viewport are both 1920 x 1080, so mouse pixels equal reference units and expected
  // positions need no scaling. The callback records the place of each tap and answers with
  // tapTaken, which decides whether a control consumed the click.
  DesktopControls::Request send(const SDL_Event& event) {
    return controls.handle(event, *host, viewport, {1920.0f, 1080.0f}, [this](glm::vec2 at) {
      taps.push_back(at);
      return tapTaken;
    });
  }

  DesktopControls controls;
  ReferenceViewport viewport{1920, 1080};
  std::vector<glm::vec2> taps;
  // False means that the tap hit no control, which leaves a mouse click free to fire.
  bool tapTaken = false;
};

struct Walk {
  std::vector<SDL_Keycode> keys;
  glm::vec2 move;
};

class DesktopControlsWalkTest : public DesktopControlsTest,
                                public ::testing::WithParamInterface<Walk> {};

TEST_P(DesktopControlsWalkTest, HeldKeysWalk) {
  for (SDL_Keycode code : GetParam().keys) send(Key(SDL_KEYDOWN, code));
  // A player position is given although walking is the subject, so that apply() acts as it does
  // inside a level.
  controls.apply(host->input(), glm::vec2(960.0f, 540.0f));
  EXPECT_FLOAT_EQ(host->input().axis("MoveX"), GetParam().move.x);
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), GetParam().move.y);
  // Releasing the same keys must bring both axes back to zero, also after two keys were held
  // together.
  for (SDL_Keycode code : GetParam().keys) send(Key(SDL_KEYUP, code));
  controls.apply(host->input(), glm::vec2(960.0f, 540.0f));
  EXPECT_FLOAT_EQ(host->input().axis("MoveX"), 0.0f);
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), 0.0f);
}

// Two keys add up per axis: W with D gives (1, 1), not shortened to length one, and A with D
// cancel to 0. Q stands for a key without a walking direction.
INSTANTIATE_TEST_SUITE_P(Keys, DesktopControlsWalkTest,
                         ::testing::Values(Walk{{SDLK_w}, {0, 1}}, Walk{{SDLK_s}, {0, -1}},
                                           Walk{{SDLK_a}, {-1, 0}}, Walk{{SDLK_d}, {1, 0}},
                                           Walk{{SDLK_UP}, {0, 1}}, Walk{{SDLK_LEFT}, {-1, 0}},
                                           Walk{{SDLK_w, SDLK_d}, {1, 1}},
                                           Walk{{SDLK_a, SDLK_d}, {0, 0}}, Walk{{SDLK_q}, {0, 0}}));

TEST_F(DesktopControlsTest, TheMouseAimsFromThePlayer) {
  const glm::vec2 player(900.0f, 500.0f);
  send([] {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 900;
    e.motion.y = 300;  // above the player: forward on the ground
    return e;
  }());
  // The mouse is 200 pixels above the player. Screen y grows downwards, so the offset (0, -200)
  // becomes the aim (0, 1), flipped and brought to length one.
  controls.apply(host->input(), player);
  EXPECT_NEAR(host->input().axis("AimX"), 0.0f, 1e-5f);
  EXPECT_NEAR(host->input().axis("AimY"), 1.0f, 1e-5f);
  // Outside a level there is nothing to aim from.
  controls.apply(host->input(), std::nullopt);
  EXPECT_FLOAT_EQ(host->input().axis("AimY"), 0.0f);
}

TEST_F(DesktopControlsTest, TheLeftButtonFiresUnlessItTappedAControl) {
  tapTaken = true;
  send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], glm::vec2(100.0f, 200.0f));
  controls.apply(host->input(), glm::vec2(960.0f, 540.0f));
  EXPECT_FALSE(host->input().buttonHeld("Fire")) << "the click was a tap";
  // The first click is released before the second one starts, so the two presses cannot be
  // confused.
  send(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));

  tapTaken = false;
  send(MouseButton(SDL_MOUSEBUTTONDOWN, 1500, 200));
  controls.apply(host->input(), glm::vec2(960.0f, 540.0f));
  EXPECT_TRUE(host->input().buttonHeld("Fire"));
  // The button is still down; leaving out the player position is enough to stop the fire.
  controls.apply(host->input(), std::nullopt);
  EXPECT_FALSE(host->input().buttonHeld("Fire")) << "no firing without a player";
  send(MouseButton(SDL_MOUSEBUTTONUP, 1500, 200));
  // The player is back for this check, so it is the release that keeps the fire off.
  controls.apply(host->input(), glm::vec2(960.0f, 540.0f));
  EXPECT_FALSE(host->input().buttonHeld("Fire"));
}

TEST_F(DesktopControlsTest, ReloadAndWeaponKeysAreButtons) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_r, "Reload"}, {SDLK_1, "Weapon1"}, {SDLK_2, "Weapon2"}, {SDLK_3, "Weapon3"}};
  for (const auto& [code, button] : keys) {
    send(Key(SDL_KEYDOWN, code));
    // No apply() comes in between: these buttons change while the event itself is handled.
    EXPECT_TRUE(host->input().buttonHeld(button)) << button;
    send(Key(SDL_KEYUP, code));
    EXPECT_FALSE(host->input().buttonHeld(button)) << button;
  }
}

TEST_F(DesktopControlsTest, EscapeIsTheBackKeyAndTheWindowsCloseQuits) {
  // Back is returned to the caller as a request instead of being set as a held button.
  EXPECT_EQ(send(Key(SDL_KEYDOWN, SDLK_ESCAPE)), DesktopControls::Request::Back);
  EXPECT_EQ(send(Key(SDL_KEYDOWN, SDLK_ESCAPE, true)), DesktopControls::Request::None)
      << "a held key's repeats are no new presses";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(send(quit), DesktopControls::Request::Quit);
}

TEST_F(DesktopControlsTest, AFingerOnTheMoveStickDrivesItAndElsewhereTaps) {
  engine::Ref<engine::GameObject> object = make("MoveStick");
  object->setLayer(engine::Layers::UI);
  auto rect = object->addComponent<engine::UiRect>();
  // The position is the top left corner, so the centre is 60 + 165 = 225 and 690 + 165 = 855, with
  // a radius of 165.
  rect->position = {60.0f, 690.0f};
  rect->size = {330.0f, 330.0f};
  auto stick = object->addComponent<kit::MoveStick>();

  // Right of the stick's centre (225, 855) by half its radius.
  send(Finger(SDL_FINGERDOWN, 4, (225.0f + 82.5f) / 1920.0f, 855.0f / 1080.0f));
  // The finger is 82.5 right of the centre, and 82.5 / 165 gives 0.5.
  EXPECT_TRUE(stick->touched());
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-3f);
  EXPECT_NEAR(stick->value().y, 0.0f, 1e-3f);
  // Dragged to its top edge: forward.
  send(Finger(SDL_FINGERMOTION, 4, 225.0f / 1920.0f, 690.0f / 1080.0f));
  // From y 855 up to 690 is the full radius of 165, so the stick reads (0, 1) with up as positive.
  EXPECT_NEAR(stick->value().x, 0.0f, 1e-3f);
  EXPECT_NEAR(stick->value().y, 1.0f, 1e-3f);
  EXPECT_TRUE(taps.empty());

  // Finger 4 still holds the stick, so the new finger has to be told apart by its id.
  send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  ASSERT_EQ(taps.size(), 1u) << "a second finger away from the stick taps";
  EXPECT_EQ(taps[0], glm::vec2(960.0f, 540.0f));

  // The release is reported far from the stick and must still free it: the finger's id decides,
  // not its place.
  send(Finger(SDL_FINGERUP, 4, 0.0f, 0.0f));
  EXPECT_FALSE(stick->touched());
}

// No key-up or button-up is sent after the focus loss, as another window may receive them. Without
// the reset the player would keep walking and firing.
TEST_F(DesktopControlsTest, LosingTheWindowLetsGoOfEverything) {
  send(Key(SDL_KEYDOWN, SDLK_w));
  send(Key(SDL_KEYDOWN, SDLK_r));
  send(MouseButton(SDL_MOUSEBUTTONDOWN, 1500, 200));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  // Applied with a player present, so a missing player cannot be the reason why the fire is off.
  controls.apply(host->input(), glm::vec2(960.0f, 540.0f));
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), 0.0f);
  EXPECT_FALSE(host->input().buttonHeld("Reload"));
  EXPECT_FALSE(host->input().buttonHeld("Fire"));
}

}  // namespace
}  // namespace client
