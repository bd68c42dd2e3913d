// A linked GLSL ES 3.00 program made of one vertex and one fragment shader.
// A shader that does not compile, or a program that does not link, throws
// std::runtime_error naming the program, the stage and the compiler's log.
// Owns the GL program; needs the GL context current for its whole life.
// Main thread only.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace client {

class GlProgram {
 public:
  // `name` names the program in errors ("world", "shadow", …).
  GlProgram(std::string name, const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  const std::string& name() const { return name_; }
  GLuint id() const { return program_; }
  void use() const { glUseProgram(program_); }
  // A uniform's location; throws naming the program when it has none (a
  // misspelt or optimised-away uniform is a mistake worth hearing about).
  GLint uniform(const char* uniformName) const;

 private:
  std::string name_;
  GLuint program_ = 0;
};

}  // namespace client
