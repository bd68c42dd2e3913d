/*
 * Builds a GL program in one step from two shader sources, so an object that exists has been
 * linked. The constructor compiles both stages, links them and lets the shaders go; a failed
 * compile or link first copies GL's log, then deletes the failed object and throws. Uniform
 * locations are looked up by name afterwards.
 */
#include "client/GlProgram.h"

#include <SDL.h>

#include <stdexcept>
#include <vector>

namespace client {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A length of 0 still gives one zero byte, so log.data() is a valid empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint Compile(const std::string& program, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    throw std::runtime_error("shader program '" + program + "': the " +
                             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::string& vertexSource,
                     const std::string& fragmentSource)
    : name_(std::move(name)) {
  // Without a current context GL calls do nothing and every log is empty.
  if (!SDL_GL_GetCurrentContext()) {
    throw std::logic_error("shader program '" + name_ +
                           "': no OpenGL ES context is current on this thread");
  }
  const GLuint vertex = Compile(name_, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the vertex shader is freed by
    // hand.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Still attached, the shaders are only marked here and go when the program is deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program_);
    throw std::runtime_error("shader program '" + name_ + "' does not link: " + log.data());
  }
}

GlProgram::~GlProgram() {
  glDeleteProgram(program_);
}

GLint GlProgram::uniform(const char* uniformName) const {
  const GLint location = glGetUniformLocation(program_, uniformName);
  // GL answers -1 for a name that is not an active uniform. Nothing is cached: each call asks GL
  // again.
  if (location < 0) {
    throw std::runtime_error("shader program '" + name_ + "' has no uniform '" + uniformName + "'");
  }
  return location;
}

}  // namespace client
