// The 2D canvas on an SDL_Renderer: the software renderer of the tests'
// pictures in memory and of the benchmarks' software pictures. Shapes go to
// SDL_RenderGeometry, images are SDL textures, the clip is the renderer's
// clip rectangle. Owns its textures; the renderer must outlive it. Main
// thread only.
#pragma once

#include <unordered_map>

#include "client/Canvas2D.h"

namespace client {

class SdlCanvas final : public Canvas2D {
 public:
  explicit SdlCanvas(SDL_Renderer* renderer);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }

  glm::ivec2 outputSize() const override;
  void clear(SDL_Color color) override;
  void setClip(const SDL_Rect& rect) override;
  void clearClip() override;
  void triangles(std::span<const SDL_Vertex> vertices) override;
  void texturedTriangles(ImageId image, std::span<const SDL_Vertex> vertices) override;
  ImageId makeImage(SDL_Surface* surface) override;
  void releaseImage(ImageId image) override;
  // SDL's renderer draws as it is asked: nothing is held back.
  void flush() override {}

 private:
  SDL_Renderer* renderer_;
  std::unordered_map<ImageId, SDL_Texture*> images_;
  ImageId next_ = 1;
};

}  // namespace client
