/*
 * Checks how SDL keyboard, mouse, finger and window events become the game's input axes and
 * buttons. An event built by one of the small helpers goes through send into the controls, which
 * remember what is held or return a request such as Back. The axes and Fire are read from the
 * host's input after apply, which also asks the fake world to turn the keys and to give an aim;
 * the reload and weapon buttons can be read straight after send. Presses that may be taps go to
 * the callback in send, which stores their position and answers whether a control took them.
 */
#include "client/DesktopControls.h"

#include <gtest/gtest.h>

#include "client/ReferenceViewport.h"
#include "client/WorldLayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/MoveStick.h"
#include "platform/kit/TouchInputDriver.h"
#include "support/EngineTest.h"

namespace client {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// A which of 0 marks an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID. The timestamp stays 0, so
// a test that mixes fingers and clicks has to set it.
SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = 0;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window, not pixels: with the 1920 x 1080 size
// that send passes, (0.5, 0.5) is the pixel (960, 540).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// A view of the level that maps the keys and the pointer its own way and
// keeps what it was asked.
class FakeWorld final : public WorldLayer {
 public:
  void follow(const engine::Engine&, glm::vec2) override {}
  bool hasWorld() const override { return true; }
  void drawGl(const engine::Engine&, glm::ivec2) override {}
  void drawCanvas(const engine::Engine&, SpritePainter&, const ReferenceViewport&) const override {}
  std::optional<glm::vec2> toReference(const glm::vec3&) const override { return std::nullopt; }
  // With turnKeys set the keys turn a quarter clockwise: forward (0, 1) becomes (1, 0), and right
  // (1, 0) becomes (0, -1).
  glm::vec2 moveAxes(glm::vec2 keys) const override {
    return turnKeys ? glm::vec2(keys.y, -keys.x) : keys;
  }
  std::optional<glm::vec2> aimAxes(glm::vec2 pointer) const override {
    askedAt = pointer;
    return aim;
  }

  bool turnKeys = false;
  // A value means there is a player to aim from, which firing needs as well; empty means there is
  // none.
  std::optional<glm::vec2> aim = glm::vec2(0.0f, 1.0f);
  mutable std::optional<glm::vec2> askedAt;
};

class DesktopControlsTest : public testing_support::EngineTest {
 protected:
  void apply(bool covered = false) { controls.apply(host->input(), world, viewport, covered); }

  // The callback's answer decides what a mouse press means: true makes it a tap on a control,
  // false leaves it free to fire. The window size stays 1920 x 1080 even when a test swaps the
  // viewport.
  DesktopControls::Request send(const SDL_Event& event) {
    return controls.handle(event, *host, viewport, {1920.0f, 1080.0f}, [this](glm::vec2 at) {
      taps.push_back(at);
      return tapTaken;
    });
  }

  // A move stick on the interface, its centre at (225, 855), radius 165.
  engine::Ref<kit::MoveStick> moveStickAt() {
    engine::Ref<engine::GameObject> object = make("MoveStick");
    object->setLayer(engine::Layers::UI);
    auto rect = object->addComponent<engine::UiRect>();
    // The position is the top left corner: 60 + 330 / 2 = 225 and 690 + 330 / 2 = 855 give the
    // centre.
    rect->position = {60.0f, 690.0f};
    rect->size = {330.0f, 330.0f};
    return object->addComponent<kit::MoveStick>();
  }

  DesktopControls controls;
  FakeWorld world;
  ReferenceViewport viewport{1920, 1080};
  std::vector<glm::vec2> taps;
  bool tapTaken = false;
};

// The keys held together and the move they must add up to. Opposite keys cancel to 0, a diagonal
// stays (1, 1) without being scaled to length 1, and Q, which is no walking key, gives no move.
struct Walk {
  std::vector<SDL_Keycode> keys;
  glm::vec2 move;
};

class DesktopControlsWalkTest : public DesktopControlsTest,
                                public ::testing::WithParamInterface<Walk> {};

TEST_P(DesktopControlsWalkTest, HeldKeysWalk) {
  for (SDL_Keycode code : GetParam().keys) send(Key(SDL_KEYDOWN, code));
  apply();
  EXPECT_FLOAT_EQ(host->input().axis("MoveX"), GetParam().move.x);
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), GetParam().move.y);
  for (SDL_Keycode code : GetParam().keys) send(Key(SDL_KEYUP, code));
  apply();
  EXPECT_FLOAT_EQ(host->input().axis("MoveX"), 0.0f);
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, DesktopControlsWalkTest,
                         ::testing::Values(Walk{{SDLK_w}, {0, 1}}, Walk{{SDLK_s}, {0, -1}},
                                           Walk{{SDLK_a}, {-1, 0}}, Walk{{SDLK_d}, {1, 0}},
                                           Walk{{SDLK_UP}, {0, 1}}, Walk{{SDLK_LEFT}, {-1, 0}},
                                           Walk{{SDLK_w, SDLK_d}, {1, 1}},
                                           Walk{{SDLK_a, SDLK_d}, {0, 0}}, Walk{{SDLK_q}, {0, 0}}));

SDL_Event MouseAt(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// With a 960 x 540 viewport one pixel is two reference pixels, so the mouse at (450, 150) reaches
// the layer as (900, 300). W is (0, 1) before the layer turns it to (1, 0), and the layer's aim
// must arrive on the axes unchanged.
TEST_F(DesktopControlsTest, TheWorldLayerMapsTheKeysAndThePointer) {
  // Half the reference size: the pointer reaches the layer in reference pixels.
  viewport = ReferenceViewport(960, 540);
  world.turnKeys = true;
  world.aim = glm::vec2(0.6f, 0.8f);
  send(Key(SDL_KEYDOWN, SDLK_w));
  send(MouseAt(450, 150));
  apply();
  EXPECT_FLOAT_EQ(host->input().axis("MoveX"), 1.0f) << "the layer's turn of forward";
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), 0.0f);
  ASSERT_TRUE(world.askedAt);
  EXPECT_EQ(*world.askedAt, glm::vec2(900.0f, 300.0f));
  EXPECT_FLOAT_EQ(host->input().axis("AimX"), 0.6f);
  EXPECT_FLOAT_EQ(host->input().axis("AimY"), 0.8f);
  // Nothing to aim from (no living player): no aim.
  world.aim.reset();
  apply();
  EXPECT_FLOAT_EQ(host->input().axis("AimX"), 0.0f);
  EXPECT_FLOAT_EQ(host->input().axis("AimY"), 0.0f);
}

TEST_F(DesktopControlsTest, UnderAnSdkScreenNothingAims) {
  world.aim = glm::vec2(1.0f, 0.0f);
  send(MouseAt(1500, 200));
  apply(true);
  EXPECT_FALSE(world.askedAt) << "the layer is not asked";
  EXPECT_FLOAT_EQ(host->input().axis("AimX"), 0.0f);
}

// The held press is remembered apart from the Fire button: Fire drops while there is no aim or a
// screen covers the game, and returns at the next apply without a new press. A press taken as a
// tap must not count as held for firing.
TEST_F(DesktopControlsTest, TheLeftButtonFiresUnlessItTappedAControl) {
  tapTaken = true;
  send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], glm::vec2(100.0f, 200.0f));
  apply();
  EXPECT_FALSE(host->input().buttonHeld("Fire")) << "the click was a tap";
  send(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));

  tapTaken = false;
  send(MouseButton(SDL_MOUSEBUTTONDOWN, 1500, 200));
  apply();
  EXPECT_TRUE(host->input().buttonHeld("Fire"));
  world.aim.reset();
  apply();
  EXPECT_FALSE(host->input().buttonHeld("Fire")) << "no firing without a player";
  world.aim = glm::vec2(0.0f, 1.0f);
  apply(true);
  EXPECT_FALSE(host->input().buttonHeld("Fire")) << "no firing under an SDK screen";
  apply();
  EXPECT_TRUE(host->input().buttonHeld("Fire"));
  send(MouseButton(SDL_MOUSEBUTTONUP, 1500, 200));
  apply();
  EXPECT_FALSE(host->input().buttonHeld("Fire"));
}

// No apply is called here: these buttons change within handle itself, on the press and on the
// release.
TEST_F(DesktopControlsTest, ReloadAndWeaponKeysAreButtons) {
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_r, "Reload"}, {SDLK_1, "Weapon1"}, {SDLK_2, "Weapon2"}, {SDLK_3, "Weapon3"}};
  for (const auto& [code, button] : keys) {
    send(Key(SDL_KEYDOWN, code));
    EXPECT_TRUE(host->input().buttonHeld(button)) << button;
    send(Key(SDL_KEYUP, code));
    EXPECT_FALSE(host->input().buttonHeld(button)) << button;
  }
}

TEST_F(DesktopControlsTest, EscapeIsTheBackKeyAndTheWindowsCloseQuits) {
  EXPECT_EQ(send(Key(SDL_KEYDOWN, SDLK_ESCAPE)), DesktopControls::Request::Back);
  EXPECT_EQ(send(Key(SDL_KEYDOWN, SDLK_ESCAPE, true)), DesktopControls::Request::None)
      << "a held key's repeats are no new presses";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(send(quit), DesktopControls::Request::Quit);
}

// The finger lands at x = 307.5, and 82.5 / 165 gives 0.5. Screen y grows downwards but the
// stick's y grows upwards, so the top edge at 690 gives (855 - 690) / 165 = 1.
TEST_F(DesktopControlsTest, AFingerOnTheMoveStickDrivesItAndElsewhereTaps) {
  auto stick = moveStickAt();

  // Right of the stick's centre (225, 855) by half its radius.
  send(Finger(SDL_FINGERDOWN, 4, (225.0f + 82.5f) / 1920.0f, 855.0f / 1080.0f));
  EXPECT_TRUE(stick->touched());
  EXPECT_NEAR(stick->value().x, 0.5f, 1e-3f);
  EXPECT_NEAR(stick->value().y, 0.0f, 1e-3f);
  // Dragged to its top edge: forward.
  send(Finger(SDL_FINGERMOTION, 4, 225.0f / 1920.0f, 690.0f / 1080.0f));
  EXPECT_NEAR(stick->value().x, 0.0f, 1e-3f);
  EXPECT_NEAR(stick->value().y, 1.0f, 1e-3f);
  EXPECT_TRUE(taps.empty());

  send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  ASSERT_EQ(taps.size(), 1u) << "a second finger away from the stick taps";
  EXPECT_EQ(taps[0], glm::vec2(960.0f, 540.0f));

  // The release is matched by the finger's id: (0, 0) is far off the stick, yet the stick must let
  // go.
  send(Finger(SDL_FINGERUP, 4, 0.0f, 0.0f));
  EXPECT_FALSE(stick->touched());
}

// On a view that turns, a finger pushing the move stick up walks the way the
// view looks, as the W key does; before any finger the sticks keep the
// world's axes (the headless runs' and the bot's).
TEST_F(DesktopControlsTest, AFingersStickWalksTheWayTheTurnedViewLooks) {
  auto stick = moveStickAt();
  engine::Ref<engine::GameObject> player = make("Player");
  auto driver = player->addComponent<kit::TouchInputDriver>();
  stick->input = driver;
  world.turnKeys = true;  // up on the screen is +x in the world

  // Called before any finger event, this must leave the stick's axes as they are, although the
  // layer would already turn them.
  controls.frameSticks(*host, world);
  stick->touch({0.0f, 1.0f});
  host->tick();
  EXPECT_NEAR(driver->move().y, 1.0f, 1e-6f) << "no finger yet: the world's axes";
  stick->release();

  send(Finger(SDL_FINGERDOWN, 4, 225.0f / 1920.0f, 690.0f / 1080.0f));  // the top edge
  controls.frameSticks(*host, world);
  host->tick();
  EXPECT_NEAR(driver->move().x, 1.0f, 1e-3f);
  EXPECT_NEAR(driver->move().y, 0.0f, 1e-3f);
}

// A phone has no mouse: a pointer that was never set must not turn the
// player (in the 3D view the camera follows, and would spin).
TEST_F(DesktopControlsTest, WithoutAMouseThePointerAimsNothing) {
  world.aim = glm::vec2(1.0f, 0.0f);
  send(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
  send(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
  apply();
  EXPECT_FALSE(world.askedAt) << "no pointer to aim at";
  EXPECT_FLOAT_EQ(host->input().axis("AimX"), 0.0f);
  EXPECT_FLOAT_EQ(host->input().axis("AimY"), 0.0f);

  // MouseAt leaves the timestamp at 0, the same as the finger events above, so without a later
  // time this motion would count as the finger's echo.
  SDL_Event mouse = MouseAt(1500, 200);
  mouse.motion.timestamp = 5000;  // well after the finger: a mouse
  send(mouse);
  apply();
  ASSERT_TRUE(world.askedAt);
  EXPECT_FLOAT_EQ(host->input().axis("AimX"), 1.0f);
}

// A browser follows a tap with mouse events of its own, and SDL copies
// touches as mouse events too: a tap must press a button once, not twice.
TEST_F(DesktopControlsTest, MouseEventsThatEchoAFingerAreLeftOut) {
  SDL_Event down = Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
  // The echo window is measured from this time. An event at 1000 + kFingerEchoMs - 1 is still
  // dropped; one at exactly 1000 + kFingerEchoMs is a mouse again.
  down.tfinger.timestamp = 1000;
  send(down);
  ASSERT_EQ(taps.size(), 1u);
  struct Echo {
    Uint32 at;
    Uint32 which;
    bool taken;
  };
  const Echo echoes[] = {
      {1050, 0, false},                                       // the browser's copy
      {1000 + DesktopControls::kFingerEchoMs - 1, 0, false},  // still within the second
      {1200, SDL_TOUCH_MOUSEID, false},                       // SDL's copy
      {1000 + DesktopControls::kFingerEchoMs, 0, true},       // a mouse
  };
  for (const Echo& echo : echoes) {
    SCOPED_TRACE(echo.at);
    taps.clear();
    SDL_Event click = MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540);
    click.button.timestamp = echo.at;
    click.button.which = echo.which;
    send(click);
    EXPECT_EQ(taps.size(), echo.taken ? 1u : 0u);
    apply();
    EXPECT_EQ(host->input().buttonHeld("Fire"), echo.taken) << "nothing tapped: a mouse fires";
    click.type = SDL_MOUSEBUTTONUP;
    send(click);
  }
}

// No key-up or button-up is sent here, as a window without focus may not be told of them; the
// focus event alone has to clear the held key, the held press and the Reload button.
TEST_F(DesktopControlsTest, LosingTheWindowLetsGoOfEverything) {
  send(Key(SDL_KEYDOWN, SDLK_w));
  send(Key(SDL_KEYDOWN, SDLK_r));
  send(MouseButton(SDL_MOUSEBUTTONDOWN, 1500, 200));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  apply();
  EXPECT_FLOAT_EQ(host->input().axis("MoveY"), 0.0f);
  EXPECT_FALSE(host->input().buttonHeld("Reload"));
  EXPECT_FALSE(host->input().buttonHeld("Fire"));
}

}  // namespace
}  // namespace client
