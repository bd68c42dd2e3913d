// Fingers on a touch screen, through the window's loop on SDL's offscreen
// driver, as a phone's browser delivers them: a tap on Play reaches Level1,
// two fingers at once drive the move stick and the aim stick, each on its
// own, a tap on the HUD's pause button pauses, and the back key (the
// browser's back gesture reaches the game as Escape) resumes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/geometric.hpp>
#include <sstream>

#include "client/ClientApp.h"
#include "game/GameRunner.h"
#include "level/LevelPause.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/AimStick.h"
#include "platform/kit/MoveStick.h"
#include "platform/kit/TouchInputDriver.h"
#include "support/TempDir.h"

namespace client {
namespace {

// The reference canvas the interface is laid out on; the window has its shape.
constexpr float kWidth = 1920.0f;
constexpr float kHeight = 1080.0f;

void Push(Uint32 type, SDL_FingerID finger, glm::vec2 reference) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = reference.x / kWidth;  // shares of the window, as SDL gives them
  event.tfinger.y = reference.y / kHeight;
  event.tfinger.pressure = 1.0f;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void Tap(SDL_FingerID finger, glm::vec2 reference) {
  Push(SDL_FINGERDOWN, finger, reference);
  Push(SDL_FINGERUP, finger, reference);
}

glm::vec2 CentreOf(engine::Engine& engine, const char* name) {
  const engine::Ref<engine::GameObject> object = engine.findObject(name);
  if (!object) return {-1.0f, -1.0f};
  const engine::ScreenRect rect = object->getComponent<engine::UiRect>()->worldRect();
  return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

bool Shown(engine::Engine& engine, const char* name) {
  const engine::Ref<engine::GameObject> object = engine.findObject(name);
  return object && object->activeInHierarchy();
}

TEST(TouchPlayTest, TwoFingersMoveAndAimAtOnceAndTapsPressTheButtons) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir folder;
  game::Settings settings =
      game::Settings::Load(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
  settings.saveFile = folder.path() / "player.db";
  settings.engine.platform = engine::RuntimePlatform::Web;

  enum class Step { Play, InLevel, BothHeld, Dragged, Pause, Back, Done };
  Step step = Step::Play;
  int frame = 0;
  int stepFrame = 0;  // when the step began
  bool tapped = false;
  glm::vec2 move{};
  glm::vec2 aim{};
  std::ostringstream out;
  {
    ClientApp app(settings, 640, 360, 2000);
    app.setFrameObserver([&](game::GameRunner& game) {
      engine::Engine& host = game.engine();
      ++frame;
      const auto next = [&](Step to) {
        step = to;
        stepFrame = frame;
      };
      const engine::Ref<kit::MoveStick> moveStick = host.findObjectOfType<kit::MoveStick>();
      const engine::Ref<kit::AimStick> aimStick = host.findObjectOfType<kit::AimStick>();
      const engine::Ref<kit::TouchInputDriver> player =
          host.findObjectOfType<kit::TouchInputDriver>();
      switch (step) {
        case Step::Play:
          // Play on a fresh install goes straight to Level1.
          if (frame == 2) Tap(1, {960.0f, 547.0f});
          if (host.scenes().activeScene().name == "Level1" && Shown(host, "HUD") && player) {
            next(Step::InLevel);
          }
          break;
        case Step::InLevel:
          ASSERT_TRUE(moveStick && aimStick);
          move = CentreOf(host, "MoveStick");
          aim = CentreOf(host, "AimStick");
          // Right of the move stick's centre, above the aim stick's, at once.
          Push(SDL_FINGERDOWN, 11, move + glm::vec2(80.0f, 0.0f));
          Push(SDL_FINGERDOWN, 12, aim + glm::vec2(0.0f, -80.0f));
          next(Step::BothHeld);
          break;
        case Step::BothHeld:
          // Events are taken once per pass of the loop, which may play
          // several frames: wait for them (a second of frames at most).
          if (!(moveStick->touched() && aimStick->touched() && player->move().x > 0.0f) &&
              frame < stepFrame + 60) {
            break;
          }
          EXPECT_TRUE(moveStick->touched());
          EXPECT_TRUE(aimStick->touched());
          EXPECT_GT(moveStick->value().x, 0.3f);
          EXPECT_NEAR(moveStick->value().y, 0.0f, 1e-3f);
          EXPECT_GT(aimStick->value().y, 0.3f) << "up the screen";
          EXPECT_NEAR(aimStick->value().x, 0.0f, 1e-3f);
          EXPECT_GT(player->move().x, 0.0f) << "the player walks";
          EXPECT_GT(glm::length(player->aim()), 0.0f) << "and aims at the same time";
          // Each finger drags its own stick: the move finger left, the aim finger right.
          Push(SDL_FINGERMOTION, 11, move + glm::vec2(-80.0f, 0.0f));
          Push(SDL_FINGERMOTION, 12, aim + glm::vec2(80.0f, 0.0f));
          next(Step::Dragged);
          break;
        case Step::Dragged:
          if (moveStick->value().x >= 0.0f && frame < stepFrame + 60) break;
          EXPECT_LT(moveStick->value().x, -0.3f);
          EXPECT_GT(aimStick->value().x, 0.3f);
          EXPECT_NEAR(aimStick->value().y, 0.0f, 1e-3f);
          Push(SDL_FINGERUP, 11, move);
          Push(SDL_FINGERUP, 12, aim);
          next(Step::Pause);
          break;
        case Step::Pause:
          if (!tapped) {
            if (moveStick->touched() && frame < stepFrame + 60) break;
            EXPECT_FALSE(moveStick->touched());
            EXPECT_FALSE(aimStick->touched());
            EXPECT_FALSE(Shown(host, "PausePopUp"));
            Tap(13, CentreOf(host, "PauseButton"));
            tapped = true;
            stepFrame = frame;
          }
          if (!Shown(host, "PausePopUp") && frame < stepFrame + 60) break;
          EXPECT_TRUE(Shown(host, "PausePopUp")) << "the tap pressed the pause button";
          EXPECT_TRUE(game::LevelPause::Held());
          {
            SDL_Event back{};
            back.type = SDL_KEYDOWN;
            back.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&back);
          }
          next(Step::Back);
          break;
        case Step::Back:
          if (Shown(host, "PausePopUp") && frame < stepFrame + 60) break;
          EXPECT_FALSE(Shown(host, "PausePopUp")) << "the back key resumes";
          EXPECT_FALSE(game::LevelPause::Held());
          next(Step::Done);
          host.application().quit();
          break;
        case Step::Done:
          break;
      }
    });
    EXPECT_EQ(app.run(out), 0) << out.str();
  }
  EXPECT_EQ(step, Step::Done) << "stopped after frame " << frame << "\n" << out.str();
}

}  // namespace
}  // namespace client
