/*
 * Sizes everything to the output as it is now, moves the camera, then paints the world, the
 * interface and the SDK screens in that order. The camera step must come before both the scene and
 * the interface, because the interface places enemy markers through the scene view's camera. Taps
 * run the other way, from output pixels back to reference pixels, through a viewport measured
 * afresh.
 */
#include "client/GameView.h"

#include "app/GameRunner.h"
#include "client/ReferenceViewport.h"
#include "platform/engine/Engine.h"

namespace client {

GameView::GameView(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : renderer_(renderer),
      painter_(renderer),
      text_(renderer, fontFile),
      interface_(painter_, text_),
      sdk_(painter_, text_) {}

ReferenceViewport GameView::viewport() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return ReferenceViewport(w, h);
}

void GameView::draw(game::GameRunner& game) {
  const ReferenceViewport view = viewport();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  painter_.fillRect(view.canvas(), {12, 14, 20, 255});
  engine::Engine& host = game.engine();
  // The interface lays itself out on the output's shape.
  host.setInterfaceCanvas(view.size());
  scene_.setCanvas(view.size());
  scene_.follow(host);
  const SDL_FRect canvas = view.canvas();
  // The canvas size was divided and multiplied by the scale, so 1280 may return as 1279.9999;
  // adding 0.5 keeps the cut to int at 1280.
  const SDL_Rect clip{static_cast<int>(canvas.x), static_cast<int>(canvas.y),
                      static_cast<int>(canvas.w + 0.5f), static_cast<int>(canvas.h + 0.5f)};
  SDL_RenderSetClipRect(renderer_, &clip);
  scene_.draw(host, painter_, view);
  interface_.draw(host, view, scene_);
  sdk_.draw(game, view);
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.endFrame();
}

bool GameView::tap(game::GameRunner& game, glm::vec2 output) {
  const ReferenceViewport view = viewport();
  game.engine().setInterfaceCanvas(view.size());
  const glm::vec2 at = view.toReference(output);
  if (sdk_.tap(game, at)) return true;
  if (!view.onCanvas(output)) return false;
  return static_cast<bool>(game.engine().tapAt(at.x, at.y));
}

}  // namespace client
