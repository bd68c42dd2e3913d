/*
 * Passes canvas calls on to an SDL_Renderer and keeps a table from image ids to the textures made
 * for them. An image enters through makeImage, is looked up by texturedTriangles, and is destroyed
 * by releaseImage or the destructor, both of which need the renderer still alive.
 */
#include "client/SdlCanvas.h"

namespace client {

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
  for (auto& [id, texture] : images_) SDL_DestroyTexture(texture);
}

glm::ivec2 SdlCanvas::outputSize() const {
  glm::ivec2 size(0);
  SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
  return size;
}

void SdlCanvas::clear(SDL_Color color) {
  // Clearing ignores the clip rectangle.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

void SdlCanvas::setClip(const SDL_Rect& rect) {
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlCanvas::clearClip() {
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::triangles(std::span<const SDL_Vertex> vertices) {
  if (vertices.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     nullptr, 0);
}

void SdlCanvas::texturedTriangles(ImageId image, std::span<const SDL_Vertex> vertices) {
  const auto found = images_.find(image);
  // An unknown or released id draws nothing.
  if (found == images_.end() || vertices.empty()) return;
  SDL_RenderGeometry(renderer_, found->second, vertices.data(), static_cast<int>(vertices.size()),
                     nullptr, 0);
}

Canvas2D::ImageId SdlCanvas::makeImage(SDL_Surface* surface) {
  // Failure is id 0. Because next_ starts at 1, drawing or releasing 0 finds no entry and does
  // nothing.
  if (!surface) return 0;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) return 0;
  // Set explicitly, since a texture otherwise takes over the blend mode of its surface.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const ImageId id = next_++;
  images_.emplace(id, texture);
  return id;
}

void SdlCanvas::releaseImage(ImageId image) {
  const auto found = images_.find(image);
  if (found == images_.end()) return;
  SDL_DestroyTexture(found->second);
  images_.erase(found);
}

}  // namespace client
