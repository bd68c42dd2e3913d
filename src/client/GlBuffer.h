// A GL buffer object (vertices or instances). `upload` replaces the contents,
// growing the store only when the data outgrows it, so a buffer refilled
// every frame stops allocating once it has seen its largest frame. Owns the
// GL buffer; needs the GL context current for its whole life. Main thread only.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace client {

class GlBuffer {
 public:
  explicit GlBuffer(GLenum target = GL_ARRAY_BUFFER);
  ~GlBuffer();
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;

  GLuint id() const { return buffer_; }
  void bind() const { glBindBuffer(target_, buffer_); }
  // Binds the buffer and puts `bytes` bytes from `data` at its start.
  void upload(const void* data, std::size_t bytes, GLenum usage = GL_DYNAMIC_DRAW);
  std::size_t capacity() const { return capacity_; }

 private:
  GLenum target_;
  GLuint buffer_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace client
