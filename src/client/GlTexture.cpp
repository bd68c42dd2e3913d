/*
 * Creates 2D textures of two kinds, a repeating picture with mipmaps and a square depth map for
 * shadow comparison. Both factories rely on the constructor leaving the new texture bound, and
 * ownership of the GL name passes on by move.
 */
#include "client/GlTexture.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace client {

namespace {

// Sets the bound texture's parameters, name and value.
void Parameters(std::initializer_list<std::pair<GLenum, GLint>> values) {
  for (const auto& [name, value] : values) glTexParameteri(GL_TEXTURE_2D, name, value);
}

}  // namespace

GlTexture::GlTexture(int width, int height) : width_(width), height_(height) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
}

GlTexture::~GlTexture() {
  if (texture_) glDeleteTextures(1, &texture_);
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : texture_(other.texture_), width_(other.width_), height_(other.height_) {
  // The destructor skips 0, so the texture is deleted once, by its new owner.
  other.texture_ = 0;
}

GlTexture GlTexture::Rgba(int width, int height, std::span<const std::uint8_t> pixels) {
  // Four bytes a pixel: 2 × 3 needs exactly 24. GL would read past the end of a shorter span. The
  // cast comes first so the product is computed in std::size_t, not int.
  if (pixels.size() != static_cast<std::size_t>(width) * height * 4) {
    throw std::invalid_argument("GlTexture::Rgba: the pixels do not fill the picture");
  }
  GlTexture texture(width, height);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  Parameters({{GL_TEXTURE_WRAP_S, GL_REPEAT},
              {GL_TEXTURE_WRAP_T, GL_REPEAT},
              {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST},
              {GL_TEXTURE_MAG_FILTER, GL_LINEAR}});
  // Built from level 0, so it must follow the upload; the minifying filter above samples these
  // levels.
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

GlTexture GlTexture::ShadowDepth(int size) {
  GlTexture texture(size, size);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Compared on sampling, and filtered over the four texels compared.
  Parameters({{GL_TEXTURE_MIN_FILTER, GL_LINEAR},
              {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
              {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
              {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
              {GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE},
              {GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL}});
  return texture;
}

void GlTexture::bind(int unit) const {
  // The unit stays active, so later texture calls in the context act on it.
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace client
