// Every kind of pickup a level file may place (the level file's names of
// the kinds) is drawn by both world views, each kind with a look of its own:
// a kind the client does not know is invisible in the level. The yard is
// built by the game's own level builder, so a new kind reaches the views
// exactly as it does in a level.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/DesktopGame.h"
#include "client/GlContext.h"
#include "client/ReferenceViewport.h"
#include "client/SceneView.h"
#include "client/SoftwareCanvas.h"
#include "client/SpritePainter.h"
#include "client/ThirdPersonView.h"
#include "game/content/LevelContent.h"
#include "game/content/LevelLayout.h"
#include "platform/engine/Engine.h"

namespace client {
namespace {

using Kind = game::LevelLayout::PickupKind;

constexpr int kWidth = 480;
constexpr int kHeight = 270;
const glm::vec2 kCanvas(1920.0f, 1080.0f);

using Pixels = std::vector<SDL_Color>;

// How many pixels of two pictures of one size differ clearly.
int Differing(const Pixels& a, const Pixels& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!client_test::Near(a[i], b[i], 24)) ++count;
  }
  return count;
}

class PickupLooksTest : public ::testing::Test {
 protected:
  struct Views {
    Pixels top;    // from above
    Pixels world;  // in 3D
  };

  // Both views of a yard: the player, a far enemy and, given a kind, one
  // pickup of it a few steps ahead of the player.
  Views Yard(std::optional<Kind> kind) {
    game::LevelLayout layout;
    layout.level = game::Levels::Level1;
    layout.playerStart = {0.0f, 0.0f, -6.0f};
    layout.enemies = {{{0.0f, 0.0f, 90.0f}, 40.0f}};
    if (kind) layout.pickups = {{*kind, {0.0f, 0.0f, -2.0f}, 10}};
    const std::string name = "PickupYard" + std::to_string(++yards_);
    host.scenes().addToBuild(name,
                             [layout](engine::Engine& e) { game::LevelContent::Build(e, layout); });
    host.scenes().load(name);
    host.tick();
    host.tick();

    Views views;
    SceneView top;
    top.follow(host, kCanvas);
    const client_test::SoftwareCanvas canvas(kWidth, kHeight);
    {
      SpritePainter painter(canvas.canvas2d());
      top.drawCanvas(host, painter, ReferenceViewport(kWidth, kHeight));
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) views.top.push_back(canvas.at(x, y));
    }

    ThirdPersonView world;
    world.follow(host, kCanvas);
    world.drawGl(host, {kWidth, kHeight});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    SDL_Surface* picture = gl.readPixels();
    if (picture == nullptr) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        views.world.push_back(client_test::SoftwareCanvas::PixelOf(picture, x, y));
      }
    }
    SDL_FreeSurface(picture);
    return views;
  }

  GlContext gl{GlContext::Mode::Offscreen, kWidth, kHeight};
  client_test::DesktopGame game;
  engine::Engine& host = game.engine();
  int yards_ = 0;
};

TEST_F(PickupLooksTest, EveryKindOfPickupIsDrawnInBothViewsWithALookOfItsOwn) {
  const Views empty = Yard(std::nullopt);
  ASSERT_EQ(Differing(Yard(std::nullopt).top, empty.top), 0) << "the same yard, the same picture";
  ASSERT_EQ(Differing(Yard(std::nullopt).world, empty.world), 0)
      << "the same yard, the same picture";
  // Enough pixels for a pickup a few steps away.
  constexpr int kSeen = 40;
  std::vector<std::pair<std::string, Views>> drawn;
  for (const auto& [kind, name] : game::kPickupKindNames) {
    SCOPED_TRACE(name);
    Views views = Yard(kind);
    EXPECT_GT(Differing(views.top, empty.top), kSeen) << "not drawn from above";
    EXPECT_GT(Differing(views.world, empty.world), kSeen) << "not drawn in 3D";
    for (const auto& [other, seen] : drawn) {
      EXPECT_GT(Differing(views.top, seen.top), kSeen) << "drawn from above as " << other;
      EXPECT_GT(Differing(views.world, seen.world), kSeen) << "drawn in 3D as " << other;
    }
    drawn.emplace_back(std::string(name), std::move(views));
  }
  EXPECT_EQ(drawn.size(), game::kPickupKindNames.size());
}

}  // namespace
}  // namespace client
