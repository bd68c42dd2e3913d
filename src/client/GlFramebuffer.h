// A GL framebuffer that renders into a depth texture only (the shadow map's
// pass). Throws std::runtime_error when the driver finds it incomplete.
// Owns the GL framebuffer, not the texture; needs the GL context current for
// its whole life. Main thread only.
#pragma once

#include <GLES3/gl3.h>

namespace client {

class GlTexture;

class GlFramebuffer {
 public:
  explicit GlFramebuffer(const GlTexture& depth);
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

 private:
  GLuint framebuffer_ = 0;
};

}  // namespace client
