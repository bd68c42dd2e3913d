#include "client/GlBuffer.h"

namespace client {

GlBuffer::GlBuffer(GLenum target) : target_(target) {
  glGenBuffers(1, &buffer_);
}

GlBuffer::~GlBuffer() {
  glDeleteBuffers(1, &buffer_);
}

void GlBuffer::upload(const void* data, std::size_t bytes, GLenum usage) {
  bind();
  if (bytes > capacity_ || usage == GL_STATIC_DRAW) {
    // Room for growth, so a slowly rising count does not reallocate each frame.
    const std::size_t room = usage == GL_STATIC_DRAW ? bytes : bytes + bytes / 2 + 256;
    glBufferData(target_, static_cast<GLsizeiptr>(room), nullptr, usage);
    capacity_ = room;
  }
  if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace client
