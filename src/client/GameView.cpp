/*
 * Draws a frame of the game and sends taps back through what was drawn. Both draw and tap build a
 * viewport from the canvas's output size and give its size to the engine, so a tap is judged on
 * the layout of the picture. The level is drawn first, then the interface, then the SDK screens,
 * and taps are offered in the reverse order.
 */
#include "client/GameView.h"

#include <stdexcept>

#include "client/ReferenceViewport.h"
#include "game/GameRunner.h"
#include "platform/engine/Engine.h"

namespace client {

namespace {

std::unique_ptr<WorldLayer> Checked(std::unique_ptr<WorldLayer> world) {
  // draw uses world_ unchecked, so null is refused at construction.
  if (!world) throw std::invalid_argument("the game view needs a world layer to show the level");
  return world;
}

}  // namespace

GameView::GameView(Canvas2D& canvas, const std::filesystem::path& fontFile,
                   std::unique_ptr<WorldLayer> world)
    : canvas_(canvas),
      painter_(canvas),
      text_(canvas, fontFile),
      world_(Checked(std::move(world))),
      interface_(painter_, text_),
      sdk_(painter_, text_) {}

ReferenceViewport GameView::viewport() const {
  const glm::ivec2 size = canvas_.outputSize();
  return ReferenceViewport(size.x, size.y);
}

void GameView::draw(game::GameRunner& game) {
  const glm::ivec2 pixels = canvas_.outputSize();
  const ReferenceViewport view(pixels.x, pixels.y);
  engine::Engine& host = game.engine();
  // The interface lays itself out on the output's shape.
  host.setInterfaceCanvas(view.size());
  world_->follow(host, view.size());
  canvas_.clear(kBackdrop);
  world_->drawGl(host, pixels);
  const SDL_FRect canvas = view.canvas();
  // The casts cut off fractions, so adding 0.5 rounds the size: 719.6 becomes 720.
  const SDL_Rect clip{static_cast<int>(canvas.x), static_cast<int>(canvas.y),
                      static_cast<int>(canvas.w + 0.5f), static_cast<int>(canvas.h + 0.5f)};
  canvas_.setClip(clip);
  world_->drawCanvas(host, painter_, view);
  interface_.draw(host, view, *world_);
  sdk_.draw(game, view);
  canvas_.clearClip();
  canvas_.flush();
  text_.endFrame();
}

bool GameView::tap(game::GameRunner& game, glm::vec2 output) {
  const ReferenceViewport view = viewport();
  game.engine().setInterfaceCanvas(view.size());
  const glm::vec2 at = view.toReference(output);
  // Asked before the onCanvas test, so an SDK screen can also take taps outside the reference
  // canvas.
  if (sdk_.tap(game, at)) return true;
  if (!view.onCanvas(output)) return false;
  return static_cast<bool>(game.engine().tapAt(at.x, at.y));
}

}  // namespace client
