// Mouse-look on the desktop: when the window keeps the mouse for the 3D
// view's camera (a level in play with nothing over it) and when it gives the
// cursor back (menus, panels, pop-ups, SDK screens, a dead player); what the
// mouse does meanwhile (turns, fires, aims through the middle) and that
// Escape is still the back key.
#include <gtest/gtest.h>

#include "client/DesktopControls.h"
#include "client/DesktopGame.h"
#include "client/ReferenceViewport.h"
#include "client/WorldLayer.h"
#include "core/Levels.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/kit/CharacterDriver.h"
#include "support/EngineTest.h"

namespace client {
namespace {

// A world layer that records the turns it is handed.
class TurnRecorder final : public WorldLayer {
 public:
  explicit TurnRecorder(bool looks) : looks_(looks) {}
  void follow(const engine::Engine&, glm::vec2) override {}
  bool hasWorld() const override { return true; }
  void drawGl(const engine::Engine&, glm::ivec2) override {}
  void drawCanvas(const engine::Engine&, SpritePainter&, const ReferenceViewport&) const override {}
  std::optional<glm::vec2> toReference(const glm::vec3&) const override { return std::nullopt; }
  glm::vec2 moveAxes(glm::vec2 keys) const override { return keys; }
  std::optional<glm::vec2> aimAxes(glm::vec2) const override { return std::nullopt; }
  bool looksWithMouse() const override { return looks_; }
  void turn(glm::vec2 mouseDelta) override { turned += mouseDelta; }

  glm::vec2 turned{0.0f};

 private:
  bool looks_;
};

TEST(DesktopControlsMouseLookTest, TheMouseIsTheCamerasOnlyWhileALevelIsPlayedWithNothingOverIt) {
  client_test::DesktopGame game;
  engine::Engine& host = game.engine();
  EXPECT_FALSE(DesktopControls::MouseLookWanted(host, false)) << "the menu";

  host.scenes().load(game::LevelName(game::Levels::Level1));
  host.runFrames(30);
  EXPECT_TRUE(DesktopControls::MouseLookWanted(host, false)) << "the level, nothing over it";
  EXPECT_FALSE(DesktopControls::MouseLookWanted(host, true)) << "an SDK screen over the game";

  host.input().pressBackKey();
  host.runFrames(2);
  EXPECT_FALSE(DesktopControls::MouseLookWanted(host, false)) << "the pause panel";
  host.input().pressBackKey();
  host.runFrames(2);
  EXPECT_TRUE(DesktopControls::MouseLookWanted(host, false)) << "the pause closed again";

  for (const auto& driver : host.findObjectsOfType<kit::CharacterDriver>()) {
    if (driver->isPlayer) driver->isAlive = false;
  }
  EXPECT_FALSE(DesktopControls::MouseLookWanted(host, false)) << "a dead player";
}

class DesktopControlsLookingTest : public testing_support::EngineTest {
 protected:
  DesktopControls::Request send(const SDL_Event& event) {
    return controls.handle(event, *host, viewport, {1280.0f, 720.0f}, [this](glm::vec2) {
      ++taps;
      return true;
    });
  }
  static SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
  }
  static SDL_Event Press(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    return e;
  }

  DesktopControls controls;
  ReferenceViewport viewport{1280, 720};
  int taps = 0;
};

TEST_F(DesktopControlsLookingTest, LookingTheMouseTurnsAimsThroughTheMiddleAndClicksOnlyFire) {
  controls.setMouseLook(true);
  send(Motion(10, 10, 30, -4));
  send(Motion(12, 10, 5, 0));
  EXPECT_EQ(controls.pointer(), glm::vec2(640.0f, 360.0f));
  EXPECT_EQ(host->input().pointerPosition(), viewport.middle());
  send(Press(SDL_MOUSEBUTTONDOWN));
  EXPECT_TRUE(controls.firing());
  EXPECT_EQ(taps, 0);

  TurnRecorder layer(true);
  layer.turned = glm::vec2(0.0f);
  // Nothing is played here: handing over the motion gives the mouse back.
  controls.look(layer, *host, false);
  EXPECT_FALSE(controls.mouseLook());
  EXPECT_FALSE(controls.firing()) << "a press held into a panel";
  EXPECT_EQ(layer.turned, glm::vec2(0.0f)) << "the motion goes when the look does";

  // With the cursor back, the mouse points again and clicks tap.
  send(Motion(200, 100, 4, 4));
  EXPECT_EQ(controls.pointer(), glm::vec2(200.0f, 100.0f));
  send(Press(SDL_MOUSEBUTTONDOWN));
  EXPECT_EQ(taps, 1);
}

TEST_F(DesktopControlsLookingTest, TheMotionGatheredReachesTheLayerOnceAndEscapeIsStillBack) {
  controls.setMouseLook(true);
  send(Motion(0, 0, 30, -4));
  send(Motion(0, 0, 5, 2));
  EXPECT_EQ(controls.takeLook(), glm::vec2(35.0f, -2.0f));
  EXPECT_EQ(controls.takeLook(), glm::vec2(0.0f));
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_EQ(send(escape), DesktopControls::Request::Back);
  // A view that does not look with the mouse never takes it.
  TurnRecorder flat(false);
  controls.look(flat, *host, false);
  EXPECT_FALSE(controls.mouseLook());
}

}  // namespace
}  // namespace client
