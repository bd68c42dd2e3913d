// What the client's 2D drawing (the painter's shapes, the text cache's
// lines) draws on: an output of some size in pixels, origin at the top left,
// that takes triangles with a colour per corner, plain or with an image, under
// an optional clip rectangle. Blending is straight alpha, as SDL's
// SDL_BLENDMODE_BLEND: colour = source × alpha + destination × (1 − alpha).
// Images are made from SDL surfaces and named by handles; a handle that names
// no image (never made, or released) draws nothing.
// Two backends: SdlCanvas (an SDL_Renderer) and GlCanvas (OpenGL ES 3.0).
// Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>

namespace client {

class Canvas2D {
 public:
  // An image on the canvas; 0 names none.
  using ImageId = std::uint32_t;

  virtual ~Canvas2D() = default;

  // The output's size in pixels.
  virtual glm::ivec2 outputSize() const = 0;
  // Starts a frame: fills the whole output with `color`, clip or not.
  virtual void clear(SDL_Color color) = 0;
  // Later shapes draw only inside `rect` (output pixels), until clearClip.
  virtual void setClip(const SDL_Rect& rect) = 0;
  virtual void clearClip() = 0;
  // Untextured triangles, three vertices each; texture coordinates ignored.
  virtual void triangles(std::span<const SDL_Vertex> vertices) = 0;
  // Triangles with `image` (coordinates 0 … 1 across it) times the vertex
  // colours.
  virtual void texturedTriangles(ImageId image, std::span<const SDL_Vertex> vertices) = 0;
  // A copy of `surface` (any format, straight alpha) as an image; 0 when it
  // cannot be made (SDL_GetError says why).
  virtual ImageId makeImage(SDL_Surface* surface) = 0;
  virtual void releaseImage(ImageId image) = 0;
  // Ends the frame: everything drawn so far reaches the output.
  virtual void flush() = 0;

  // The whole image stretched over `target`, as is.
  void drawImage(ImageId image, const SDL_FRect& target);
};

}  // namespace client
