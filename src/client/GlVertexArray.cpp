/*
 * Ties float attributes in vertex buffers to one GL vertex array, which it creates and deletes
 * with the object.
 */
#include "client/GlVertexArray.h"

#include "client/GlBuffer.h"

namespace client {

GlVertexArray::GlVertexArray() {
  glGenVertexArrays(1, &array_);
}

GlVertexArray::~GlVertexArray() {
  glDeleteVertexArrays(1, &array_);
}

void GlVertexArray::attribute(const GlBuffer& buffer, GLuint location, GLint components,
                              GLsizei stride, std::size_t offset, GLuint divisor) {
  // The pointer call below stores the buffer bound at that moment into the bound array, so both
  // binds come first.
  bind();
  buffer.bind();
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, divisor);
}

}  // namespace client
