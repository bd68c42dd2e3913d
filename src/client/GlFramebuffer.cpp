/*
 * Builds a depth-only framebuffer around a texture it does not own, checking it once at
 * construction and leaving the caller's framebuffer binding as it was.
 */
#include "client/GlFramebuffer.h"

#include <stdexcept>
#include <string>

#include "client/GlTexture.h"

namespace client {

GlFramebuffer::GlFramebuffer(const GlTexture& depth) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.id(), 0);
  const GLenum none = GL_NONE;
  // With no colour attachment, drawing and reading colour are both switched off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // A throwing constructor gets no destructor call, so the name is freed here.
    glDeleteFramebuffers(1, &framebuffer_);
    throw std::runtime_error("the shadow map's framebuffer is incomplete (GL status " +
                             std::to_string(status) + ")");
  }
}

GlFramebuffer::~GlFramebuffer() {
  glDeleteFramebuffers(1, &framebuffer_);
}

}  // namespace client
