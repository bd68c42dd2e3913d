// A GL 2D texture: an RGBA8 picture (repeating, mipmapped: the ground's
// tiles) or a depth texture compared on sampling (the shadow map). Owns the
// GL texture; needs the GL context current for its whole life. Main thread only.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <span>

namespace client {

class GlTexture {
 public:
  // An RGBA8 picture of `width` × `height`, rows bottom first, repeating.
  static GlTexture Rgba(int width, int height, std::span<const std::uint8_t> pixels);
  // A depth texture of `size` × `size` for a shadow map, compared with
  // GL_LEQUAL when sampled through a sampler2DShadow.
  static GlTexture ShadowDepth(int size);

  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&&) = delete;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  GLuint id() const { return texture_; }
  int width() const { return width_; }
  // Binds the texture to texture unit `unit`.
  void bind(int unit) const;

 private:
  GlTexture(int width, int height);

  GLuint texture_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace client
