// The 2D canvas on OpenGL ES 3.0: the client's window and its screenshot
// runs. One shader pair (vertex colour times an image; plain shapes use a
// white image of one pixel), one vertex buffer streamed once a frame, and
// batches: the frame's triangles are kept in order and consecutive ones with
// the same image and clip become one draw call, issued at flush (or before a
// clear). Clips are scissor rectangles; images are RGBA textures. Blending is
// straight alpha, as SDL's renderer blends.
// Draws into the default framebuffer and sets the state it needs before its
// draw calls, so a world layer may leave GL in any state. Owns its GL
// objects; the context must be current and outlive it. Main thread only.
#pragma once

#include <GLES3/gl3.h>

#include <unordered_map>
#include <vector>

#include "client/Canvas2D.h"

namespace client {

class GlContext;

class GlCanvas final : public Canvas2D {
 public:
  // Throws std::runtime_error with GL's log when the shaders do not build.
  explicit GlCanvas(const GlContext& context);
  ~GlCanvas() override;
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  glm::ivec2 outputSize() const override;
  // Also sets the viewport to the whole output and clears depth and stencil.
  void clear(SDL_Color color) override;
  void setClip(const SDL_Rect& rect) override;
  void clearClip() override;
  void triangles(std::span<const SDL_Vertex> vertices) override;
  void texturedTriangles(ImageId image, std::span<const SDL_Vertex> vertices) override;
  ImageId makeImage(SDL_Surface* surface) override;
  void releaseImage(ImageId image) override;
  void flush() override;

  // Draw calls issued for the last frame flushed.
  int drawCalls() const { return lastDrawCalls_; }
  // Images alive.
  std::size_t imageCount() const { return images_.size(); }

 private:
  struct Batch {
    GLuint texture = 0;
    bool clipped = false;
    SDL_Rect clip{};
    GLint first = 0;
    GLsizei count = 0;
  };

  void append(GLuint texture, std::span<const SDL_Vertex> vertices);
  // Draws the batches kept so far.
  void submit();

  const GlContext& context_;
  GLuint program_ = 0;
  GLint scaleAt_ = -1;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  GLsizeiptr bufferBytes_ = 0;
  GLuint white_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Batch> batches_;
  bool clipped_ = false;
  SDL_Rect clip_{};
  std::unordered_map<ImageId, GLuint> images_;
  ImageId next_ = 1;
  int drawCalls_ = 0;
  int lastDrawCalls_ = 0;
};

}  // namespace client
