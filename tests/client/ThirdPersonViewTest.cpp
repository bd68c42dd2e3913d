// The 3D view on the offscreen GL context, in a small level built for the
// test (and one real level): the camera sits behind the player, the keys
// walk along the camera's view, the crosshair aims at what it shows, and
// the pictures read back have the player low in the middle, the enemies
// ahead, bright tracers, sky, fog and shadow where they belong. Every frame
// must leave no GL error. STAGESTRIKE_TEST_PICTURES=DIR saves the pictures.
#include "client/ThirdPersonView.h"

#include <GLES3/gl3.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/DesktopGame.h"
#include "client/GlContext.h"
#include "client/ReferenceViewport.h"
#include "client/SoftwareCanvas.h"
#include "client/SpritePainter.h"
#include "level/LevelPause.h"
#include "platform/engine/AutoHide.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/BoxCollider.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/ProjectileMover.h"
#include "platform/kit/SphereCollider.h"
#include "support/EngineTest.h"

namespace client {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;
const glm::vec2 kCanvas(1920.0f, 1080.0f);

// A picture read back from the context, freed with it.
class Picture {
 public:
  Picture(const GlContext& gl, const std::string& name) : surface_(gl.readPixels()) {
    if (!surface_) throw std::runtime_error(SDL_GetError());
    if (const char* dir = std::getenv("STAGESTRIKE_TEST_PICTURES")) {
      std::filesystem::create_directories(dir);
      const std::filesystem::path file = std::filesystem::path(dir) / (name + ".png");
      if (IMG_SavePNG(surface_, file.c_str()) != 0) ADD_FAILURE() << file << ": " << SDL_GetError();
    }
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  SDL_Color at(int x, int y) const { return client_test::SoftwareCanvas::PixelOf(surface_, x, y); }
  // The pixels a test picks, as their count and their mean place.
  struct Found {
    int count = 0;
    glm::vec2 mean{0.0f};
  };
  Found find(const std::function<bool(SDL_Color)>& wanted) const {
    Found found;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        if (!wanted(at(x, y))) continue;
        ++found.count;
        found.mean += glm::vec2(x, y);
      }
    }
    if (found.count > 0) found.mean /= static_cast<float>(found.count);
    return found;
  }

 private:
  SDL_Surface* surface_;
};

bool Blue(SDL_Color c) {
  return c.b > c.r + 60 && c.b > c.g + 20;
}
bool Red(SDL_Color c) {
  return c.r > c.g + 50 && c.r > c.b + 50;
}
int Brightness(SDL_Color c) {
  return c.r + c.g + c.b;
}

class ThirdPersonViewTest : public testing_support::EngineTest {
 protected:
  ThirdPersonViewTest() : gl(GlContext::Mode::Offscreen, kWidth, kHeight) {
    view = std::make_unique<ThirdPersonView>();
    ground = make("Ground");
    ground->transform().setLocalScale({200.0f, 1.0f, 200.0f});
    wall = make("Wall1");
    wall->transform().setPosition({4.0f, 0.0f, 6.0f});
    wall->addComponent<kit::BoxCollider>()->size = {1.0f, 3.0f, 4.0f};
    player = character("Player", {0.0f, 0.0f, 0.0f}, true);
  }
  ~ThirdPersonViewTest() override { view.reset(); }

  engine::Ref<kit::CharacterDriver> character(const std::string& name, glm::vec3 at,
                                              bool isPlayer) {
    engine::Ref<engine::GameObject> body = make(name);
    body->transform().setPosition(at);
    body->addComponent<kit::SphereCollider>()->radius = 0.45f;
    body->addComponent<kit::CharacterVitality>();
    engine::Ref<kit::CharacterDriver> driver = body->addComponent<kit::CharacterDriver>();
    driver->isPlayer = isPlayer;
    return driver;
  }

  // A frame of the game, then the view follows it.
  void frame() {
    host->tick();
    view->follow(*host, kCanvas);
  }
  void draw() {
    view->drawGl(*host, {kWidth, kHeight});
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // A world point on the read-back picture, in its pixels.
  glm::ivec2 pixelOf(const glm::vec3& world) const {
    const std::optional<glm::vec2> at = view->toReference(world);
    if (!at) throw std::logic_error("the point is behind the camera");
    return glm::ivec2(*at / kCanvas * glm::vec2(kWidth, kHeight));
  }

  GlContext gl;
  std::unique_ptr<ThirdPersonView> view;
  engine::Ref<engine::GameObject> ground;
  engine::Ref<engine::GameObject> wall;
  engine::Ref<kit::CharacterDriver> player;
};

TEST_F(ThirdPersonViewTest, WithoutGroundThereIsNoWorldAndNothingIsDrawn) {
  host->destroyImmediate(*ground);
  frame();
  EXPECT_FALSE(view->hasWorld());
  draw();
  EXPECT_EQ(view->renderer().drawCalls(), 0);
}

TEST_F(ThirdPersonViewTest, ThePlayerStandsLowInTheMiddleWithTheEnemiesAheadInSight) {
  character("Enemy", {-2.0f, 0.0f, 12.0f}, false);
  frame();
  draw();
  const Picture picture(gl, "fixture");
  const Picture::Found blue = picture.find(Blue);
  ASSERT_GT(blue.count, 200);
  EXPECT_NEAR(blue.mean.x / kWidth, 0.5f, 0.1f);
  EXPECT_GT(blue.mean.y / kHeight, 0.55f);
  EXPECT_LT(blue.mean.y / kHeight, 0.95f);
  const Picture::Found red = picture.find(Red);
  ASSERT_GT(red.count, 20);
  const glm::ivec2 enemy = pixelOf({-2.0f, 1.0f, 12.0f});
  EXPECT_NEAR(red.mean.x, enemy.x, 6.0f);
  EXPECT_NEAR(red.mean.y, enemy.y, 10.0f);
  // One draw for the level and one per mesh kind in use, in each of the
  // shadow and the lit passes.
  EXPECT_LE(view->renderer().drawCalls(), 6);
}

TEST_F(ThirdPersonViewTest, ATracerLightsUpWhereTheShotFlies) {
  frame();
  draw();
  const glm::vec3 head(0.3f, 1.3f, 6.0f);
  const glm::ivec2 at = pixelOf(head - glm::vec3(0.0f, 0.0f, 0.5f));
  const Picture before(gl, "before-shot");

  engine::Ref<engine::GameObject> bullet = make("Bullet");
  bullet->transform().setPosition(head);
  engine::Ref<kit::ProjectileMover> mover = bullet->addComponent<kit::ProjectileMover>();
  mover->direction = {0.0f, 0.0f, 1.0f};
  mover->travelled = 1.5f;
  view->follow(*host, kCanvas);
  draw();
  const Picture after(gl, "after-shot");
  // Pixels that were not bright before the shot and glare now.
  int lit = 0;
  glm::vec2 mean(0.0f);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (Brightness(after.at(x, y)) < 660 || Brightness(before.at(x, y)) >= 600) continue;
      ++lit;
      mean += glm::vec2(x, y);
    }
  }
  ASSERT_GT(lit, 3);
  mean /= static_cast<float>(lit);
  EXPECT_NEAR(mean.x, at.x, 8.0f);
  EXPECT_NEAR(mean.y, at.y, 8.0f);
}

TEST_F(ThirdPersonViewTest, TheSkyFillsTheTopAndFogFadesTheFarGroundIntoIt) {
  frame();
  view->renderer().setFog(1000.0f, 2000.0f);
  draw();
  const Picture clear(gl, "no-fog");
  view->renderer().setFog(20.0f, 60.0f);
  draw();
  const Picture foggy(gl, "fog");
  const glm::vec3 sky = WorldRenderer::kSky * 255.0f;
  const SDL_Color top = foggy.at(kWidth / 2, 2);
  EXPECT_NEAR(top.r, sky.r, 2.0f);
  EXPECT_NEAR(top.g, sky.g, 2.0f);
  EXPECT_NEAR(top.b, sky.b, 2.0f);
  const auto toSky = [&](SDL_Color c) {
    return std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b);
  };
  // The ground far ahead comes nearer the sky's colour; near the feet it stays.
  const glm::ivec2 far = pixelOf({-6.0f, 0.0f, 70.0f});
  const glm::ivec2 near = pixelOf({-1.5f, 0.0f, 3.0f});
  EXPECT_LT(toSky(foggy.at(far.x, far.y)) + 40, toSky(clear.at(far.x, far.y)));
  EXPECT_NEAR(Brightness(foggy.at(near.x, near.y)), Brightness(clear.at(near.x, near.y)), 3);
}

TEST_F(ThirdPersonViewTest, TheWallCastsItsShadowAwayFromTheSun) {
  frame();
  view->renderer().setShadows(false);
  draw();
  const Picture unlit(gl, "shadows-off");
  view->renderer().setShadows(true);
  draw();
  const Picture shaded(gl, "shadows-on");
  // The sun stands high toward +x and −z: the wall (x 3.5 … 4.5, z 4 … 8,
  // 3 high) throws its shadow toward −x and +z.
  const glm::ivec2 inShadow = pixelOf({2.9f, 0.0f, 7.0f});
  const glm::ivec2 inSun = pixelOf({-2.5f, 0.0f, 5.5f});
  EXPECT_LT(Brightness(shaded.at(inShadow.x, inShadow.y)) + 60,
            Brightness(unlit.at(inShadow.x, inShadow.y)));
  EXPECT_NEAR(Brightness(shaded.at(inSun.x, inSun.y)), Brightness(unlit.at(inSun.x, inSun.y)), 3);
}

TEST_F(ThirdPersonViewTest, TheKeysWalkAlongTheCamerasViewOnTheGround) {
  struct Case {
    float headingDegrees;
  };
  for (const Case c : {Case{0.0f}, Case{90.0f}, Case{-135.0f}}) {
    SCOPED_TRACE(c.headingDegrees);
    player->transform().setRotation(
        glm::angleAxis(glm::radians(c.headingDegrees), glm::vec3(0, 1, 0)));
    view = std::make_unique<ThirdPersonView>();
    frame();
    // The camera settles behind the player, who turns a little toward its
    // aim meanwhile: the keys follow the camera's own view.
    const glm::vec3 look = view->camera().lookDirection();
    const glm::vec2 forward = glm::normalize(glm::vec2(look.x, look.z));
    EXPECT_GT(glm::dot(forward, glm::vec2(std::sin(glm::radians(c.headingDegrees)),
                                          std::cos(glm::radians(c.headingDegrees)))),
              0.95f);
    const glm::vec2 w = view->moveAxes({0.0f, 1.0f});
    EXPECT_NEAR(w.x, forward.x, 1e-4f);
    EXPECT_NEAR(w.y, forward.y, 1e-4f);
    // D walks to the right of the view: forward turned a quarter clockwise.
    const glm::vec2 d = view->moveAxes({1.0f, 0.0f});
    EXPECT_NEAR(d.x, forward.y, 1e-4f);
    EXPECT_NEAR(d.y, -forward.x, 1e-4f);
    // Two keys at once walk no faster than one.
    EXPECT_NEAR(glm::length(view->moveAxes({1.0f, 1.0f})), 1.0f, 1e-4f);
  }
}

TEST_F(ThirdPersonViewTest, TheCrosshairAimsAtWhatItPointsAt) {
  struct Case {
    const char* what;
    glm::vec3 at;       // a point on the thing the pointer is put over
    glm::vec2 towards;  // where the aim should then point from the player
  };
  character("Enemy", {-5.0f, 0.0f, 14.0f}, false);
  frame();
  const Case cases[] = {
      {"an enemy's chest", {-5.0f, 1.2f, 14.0f}, {-5.0f, 14.0f}},
      {"the wall's face", {3.5f, 2.5f, 6.0f}, {3.5f, 6.0f}},
      {"the ground at gun height", {1.0f, 1.3f, 9.0f}, {1.0f, 9.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<glm::vec2> pointer = view->toReference(c.at);
    ASSERT_TRUE(pointer);
    const std::optional<glm::vec2> aim = view->aimAxes(*pointer);
    ASSERT_TRUE(aim);
    const glm::vec2 wanted = glm::normalize(c.towards);
    EXPECT_GT(glm::dot(*aim, wanted), 0.999f) << aim->x << ", " << aim->y;
  }
}

TEST_F(ThirdPersonViewTest, TheCameraWaitsWhileTheGameStandsStill) {
  frame();
  for (int i = 0; i < 30; ++i) frame();
  const glm::vec3 eye = view->camera().eye();
  player->transform().setPosition({3.0f, 0.0f, 3.0f});
  // No game frame ran (a pause stops the engine's game time): nothing moves.
  view->follow(*host, kCanvas);
  EXPECT_EQ(view->camera().eye(), eye);
  frame();
  EXPECT_NE(view->camera().eye(), eye);
}

TEST_F(ThirdPersonViewTest, MotionIsKeptPerCharacterAndGoesWithIt) {
  engine::Ref<kit::CharacterDriver> enemy = character("Enemy", {2.0f, 0.0f, 8.0f}, false);
  frame();
  EXPECT_EQ(view->motionCount(), 2u);
  host->destroy(enemy->gameObject());
  frame();
  EXPECT_EQ(view->motionCount(), 1u);
}

TEST_F(ThirdPersonViewTest, AnEffectThatAppearsThrowsParticlesOnceAndAFlashLightsUp) {
  frame();
  EXPECT_TRUE(view->particles().living().empty());
  engine::Ref<engine::GameObject> flash = make("MuzzleFlash");
  flash->transform().setPosition({0.3f, 1.3f, 0.8f});
  flash->addComponent<engine::AutoHide>()->seconds = 10.0f;
  frame();
  const std::size_t thrown = view->particles().living().size();
  EXPECT_GT(thrown, 0u);
  // Still shown a frame later: no second burst.
  frame();
  EXPECT_LE(view->particles().living().size(), thrown);
  draw();
}

TEST_F(ThirdPersonViewTest, AWallThatGoesRebuildsTheLevelButAnotherGroundStartsANewOne) {
  frame();
  engine::Ref<engine::GameObject> flash = make("MuzzleFlash");
  flash->addComponent<engine::AutoHide>()->seconds = 10.0f;
  frame();
  ASSERT_FALSE(view->particles().living().empty());
  // The wall goes: the picture loses it, the sparks in the air stay.
  host->destroy(*wall);
  frame();
  EXPECT_FALSE(view->particles().living().empty());
  view->renderer().setShadows(false);
  draw();
  const Picture open(gl, "wall-gone");
  const glm::ivec2 where = pixelOf({3.5f, 1.5f, 6.0f});
  const SDL_Color there = open.at(where.x, where.y);
  EXPECT_GT(there.g, there.r) << "the ground's green where the wall stood";
  // Another ground is another level: nothing carries over.
  host->destroy(*flash);
  host->destroy(*ground);
  make("Ground")->transform().setLocalScale({50.0f, 1.0f, 50.0f});
  frame();
  EXPECT_TRUE(view->particles().living().empty());
}

TEST_F(ThirdPersonViewTest, EnemiesCarryTheirHealthOverTheirHeadsAndTheCrosshairSitsInTheMiddle) {
  engine::Ref<kit::CharacterDriver> enemy = character("Enemy", {-1.0f, 0.0f, 9.0f}, false);
  enemy->getComponent<kit::CharacterVitality>()->health = 25.0f;
  frame();
  client_test::SoftwareCanvas canvas(kWidth, kHeight);
  SpritePainter painter(canvas.canvas2d());
  const ReferenceViewport viewport(kWidth, kHeight);
  view->drawCanvas(*host, painter, viewport);
  // The bar's left quarter is filled, the rest is the dark track.
  const glm::vec2 over = viewport.toOutput(*view->toReference({-1.0f, 2.1f, 9.0f}));
  const float half =
      std::clamp(520.0f / glm::distance(glm::vec3(-1.0f, 2.1f, 9.0f), view->camera().eye()), 36.0f,
                 120.0f) *
      viewport.scale() * 0.5f;
  const int y = static_cast<int>(over.y) + 1;
  const SDL_Color filled = canvas.at(static_cast<int>(over.x - half * 0.8f), y);
  const SDL_Color empty = canvas.at(static_cast<int>(over.x + half * 0.5f), y);
  EXPECT_GT(filled.r, 200);
  EXPECT_LT(filled.g, 120);
  EXPECT_LT(empty.r, 60);
  const SDL_Color cross = canvas.at(kWidth / 2 + 3, kHeight / 2);
  EXPECT_GT(Brightness(cross), 600);
  EXPECT_LT(Brightness(canvas.at(kWidth / 2, kHeight / 2)), 60) << "the crosshair's gap";
}

// Real levels in a fight, as the desktop shows them.
class ThirdPersonViewLevelTest : public ::testing::Test {
 protected:
  void follow() { view.follow(host, kCanvas); }

  GlContext gl{GlContext::Mode::Offscreen, kWidth, kHeight};
  client_test::DesktopGame game;
  engine::Engine& host = game.engine();
  ThirdPersonView view;
};

TEST_F(ThirdPersonViewLevelTest, Level12InAFightDrawsThePlayerAndItsFoesWithoutAGlError) {
  game.fight(game::Levels::Level12, 120, [&] { follow(); });
  view.drawGl(host, {kWidth, kHeight});
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_TRUE(view.hasWorld());
  EXPECT_LE(view.renderer().drawCalls(), 8);
  const Picture picture(gl, "level12");
  const Picture::Found blue = picture.find(Blue);
  ASSERT_GT(blue.count, 100);
  EXPECT_NEAR(blue.mean.x / kWidth, 0.5f, 0.12f);
  EXPECT_GT(blue.mean.y / kHeight, 0.5f);
  EXPECT_GT(picture.find(Red).count, 10);
}

TEST_F(ThirdPersonViewLevelTest, TheCameraStandsStillWhileThePausePanelIsShown) {
  game.fight(game::Levels::Level1, 90, [&] { follow(); });
  host.input().pressBackKey();
  host.tick();
  follow();
  ASSERT_TRUE(game::LevelPause::Held());
  const glm::vec3 eye = view.camera().eye();
  // The sparks in the air hang there too (shots still in flight under the
  // pause may strike and add their own).
  std::vector<glm::vec3> sparks;
  for (const ParticlePool::Particle& p : view.particles().living()) sparks.push_back(p.position);
  // Even a turn waits for the game (the cursor is the panel's by then).
  view.turn({200.0f, 0.0f});
  for (int i = 0; i < 30; ++i) {
    host.tick();
    follow();
    ASSERT_EQ(view.camera().eye(), eye) << "frame " << i;
    ASSERT_GE(view.particles().living().size(), sparks.size()) << "frame " << i;
  }
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    EXPECT_EQ(view.particles().living()[i].position, sparks[i]);
  }
  host.input().pressBackKey();
  for (int i = 0; i < 30; ++i) game.step([&] { follow(); });
  EXPECT_FALSE(game::LevelPause::Held());
  EXPECT_NE(view.camera().eye(), eye);
}

}  // namespace
}  // namespace client
