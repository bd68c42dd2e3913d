/*
 * Queues 2D triangles and draws them in batches through one shader program. The triangle calls go
 * through append, which stores the vertices with the texture and clip in force at that moment;
 * submit later uploads them together and issues one draw call per batch, so painting order is call
 * order. Flush, clear and the release of an image still in use each lead to submit, which empties
 * the queue. Textures are made from surfaces and found again by id, with 0 for a failed one.
 */
#include "client/GlCanvas.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "client/GlContext.h"

namespace client {

namespace {

// Turns output pixels into clip space and flips y, since GL's y axis points up. On an 800 by 600
// output scale is (0.0025, 0.00333): pixel (0, 0) becomes (-1, 1), the top left corner, and (400,
// 300) becomes (0, 0).
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;  // output pixels, top left origin
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 scale;  // 2 / output size
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = color;
  vUv = uv;
  gl_Position = vec4(position.x * scale.x - 1.0, 1.0 - position.y * scale.y, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D image;
out vec4 outColor;
void main() {
  outColor = vColor * texture(image, vUv);
}
)";

// Throws with GL's log, after deleting `object`, when its `status` is not
// true (a shader's compile, a program's link).
void Check(GLuint object, GLenum status, void (*get)(GLuint, GLenum, GLint*),
           void (*log)(GLuint, GLsizei, GLsizei*, GLchar*), void (*remove)(GLuint),
           const char* failure) {
  GLint ok = GL_FALSE;
  get(object, status, &ok);
  if (ok == GL_TRUE) return;
  char text[1024] = {};
  log(object, sizeof text, nullptr, text);
  remove(object);
  throw std::runtime_error(std::string("the 2D canvas's shaders ") + failure + ": " + text);
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  Check(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
        "do not compile");
  return shader;
}

GLuint Link() {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  Check(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
        "do not link");
  return program;
}

// An RGBA texture of `width` × `height` from rows of 4-byte pixels.
GLuint Texture(int width, int height, const void* pixels, int rowPixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Pictures are drawn pixel for pixel, as SDL's renderer scales: nearest.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Surface rows may carry padding, so GL is told the full row length: a picture 5 pixels wide
  // with a pitch of 32 bytes gives rowPixels 8, and GL skips 3 pixels a row.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Unpack state is shared by all uploads in the context; back at 0, later ones again take their
  // rows as exactly one picture wide.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return texture;
}

}  // namespace

GlCanvas::GlCanvas(const GlContext& context) : context_(context), program_(Link()) {
  scaleAt_ = glGetUniformLocation(program_, "scale");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "image"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // SDL_Vertex as it lies in memory: two floats, four bytes, two floats.
  constexpr GLsizei kStride = sizeof(SDL_Vertex);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound now in the vertex array, so the unbinding below
  // loses nothing.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(SDL_Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<const void*>(offsetof(SDL_Vertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(SDL_Vertex, tex_coord)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Sampling opaque white multiplies by 1, so untextured triangles keep their vertex colour
  // whatever their uv, and share the textured path.
  constexpr Uint32 kWhite = 0xffffffffu;
  white_ = Texture(1, 1, &kWhite, 1);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GlCanvas::~GlCanvas() {
  for (auto& [id, texture] : images_) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteProgram(program_);
}

glm::ivec2 GlCanvas::outputSize() const {
  glm::ivec2 size(0);
  context_.drawableSize(size.x, size.y);
  return size;
}

void GlCanvas::clear(SDL_Color color) {
  // Triangles queued earlier belong under the clear, so they are drawn first; left queued, they
  // would appear over it.
  submit();
  const glm::ivec2 size = outputSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
  glClearDepthf(1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlCanvas::setClip(const SDL_Rect& rect) {
  // Only recorded here: append copies the clip into the batch, so triangles already queued keep
  // the clip they were given.
  clipped_ = true;
  clip_ = rect;
}

void GlCanvas::clearClip() {
  clipped_ = false;
}

void GlCanvas::triangles(std::span<const SDL_Vertex> vertices) {
  append(white_, vertices);
}

void GlCanvas::texturedTriangles(ImageId image, std::span<const SDL_Vertex> vertices) {
  const auto found = images_.find(image);
  if (found == images_.end()) return;
  append(found->second, vertices);
}

void GlCanvas::append(GLuint texture, std::span<const SDL_Vertex> vertices) {
  if (vertices.size() < 3) return;
  // Leftover vertices would shift the later triangles of the same batch, so only whole triples are
  // kept: 8 vertices give 8 - 2 = 6.
  const std::size_t whole = vertices.size() - vertices.size() % 3;
  const auto sameClip = [this](const Batch& b) {
    return b.clipped == clipped_ && (!clipped_ || (b.clip.x == clip_.x && b.clip.y == clip_.y &&
                                                   b.clip.w == clip_.w && b.clip.h == clip_.h));
  };
  // Only the last batch may grow. Joining an earlier one with the same texture would put the
  // triangles below those queued in between, so images A, A, B, A give three batches.
  if (batches_.empty() || batches_.back().texture != texture || !sameClip(batches_.back())) {
    batches_.push_back({texture, clipped_, clip_, static_cast<GLint>(vertices_.size()), 0});
  }
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + whole);
  batches_.back().count += static_cast<GLsizei>(whole);
}

Canvas2D::ImageId GlCanvas::makeImage(SDL_Surface* surface) {
  if (!surface) return 0;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return 0;
  glActiveTexture(GL_TEXTURE0);
  const GLuint texture = Texture(rgba->w, rgba->h, rgba->pixels, rgba->pitch / 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  SDL_FreeSurface(rgba);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    SDL_SetError("glTexImage2D failed with GL error 0x%x", error);
    return 0;
  }
  const ImageId id = next_++;
  images_.emplace(id, texture);
  return id;
}

void GlCanvas::releaseImage(ImageId image) {
  const auto found = images_.find(image);
  if (found == images_.end()) return;
  // Triangles still waiting may use it.
  const GLuint texture = found->second;
  // Batches hold the GL name, not the image id, so the texture must outlive them. Submitting early
  // can split batches, so it is done only when one uses this texture.
  if (std::any_of(batches_.begin(), batches_.end(),
                  [texture](const Batch& b) { return b.texture == texture; })) {
    submit();
  }
  glDeleteTextures(1, &texture);
  images_.erase(found);
}

void GlCanvas::submit() {
  if (batches_.empty()) return;
  const glm::ivec2 size = outputSize();
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own source factor so that the output's alpha adds up: half transparent over
  // opaque gives 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(scaleAt_, 2.0f / static_cast<float>(std::max(size.x, 1)),
              2.0f / static_cast<float>(std::max(size.y, 1)));
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(SDL_Vertex));
  // Grows to at least double and never shrinks: from 1000 bytes, a need of 1200 gives 2000 and a
  // need of 5000 gives 5000.
  if (bytes > bufferBytes_) bufferBytes_ = std::max<GLsizeiptr>(bytes, bufferBytes_ * 2);
  // A fresh store each time: the GL may still be reading the last one's.
  glBufferData(GL_ARRAY_BUFFER, bufferBytes_, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  bool scissor = false;
  glDisable(GL_SCISSOR_TEST);
  for (const Batch& batch : batches_) {
    if (batch.clipped != scissor) {
      scissor = batch.clipped;
      if (scissor) {
        glEnable(GL_SCISSOR_TEST);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    if (scissor) {
      // GL counts rows from the bottom.
      const int w = std::max(batch.clip.w, 0);
      // A negative size is a GL error that would leave the former rectangle in force; zero lets
      // nothing through.
      const int h = std::max(batch.clip.h, 0);
      // On an output 600 pixels high, a clip at y 10 with height 50 starts at row 600 - 10 - 50 =
      // 540 from the bottom.
      glScissor(batch.clip.x, size.y - batch.clip.y - h, w, h);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  vertices_.clear();
  batches_.clear();
}

void GlCanvas::flush() {
  submit();
  // The count also takes in submits forced since the last flush by clear or releaseImage.
  lastDrawCalls_ = drawCalls_;
  drawCalls_ = 0;
}

}  // namespace client
