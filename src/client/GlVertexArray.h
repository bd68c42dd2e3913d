// A GL vertex array object: which buffers feed which attributes. Owns the
// GL object; needs the GL context current for its whole life. Main thread only.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace client {

class GlBuffer;

class GlVertexArray {
 public:
  GlVertexArray();
  ~GlVertexArray();
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;

  void bind() const { glBindVertexArray(array_); }
  // With this array bound: attribute `location` reads `components` floats at
  // byte `offset` of every `stride` bytes of `buffer`; `divisor` 1 steps it
  // once per instance instead of once per vertex.
  void attribute(const GlBuffer& buffer, GLuint location, GLint components, GLsizei stride,
                 std::size_t offset, GLuint divisor = 0);

 private:
  GLuint array_ = 0;
};

}  // namespace client
