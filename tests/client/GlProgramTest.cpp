// Shader programs report their mistakes: a shader that does not compile and
// a program that does not link throw with the program's name, the stage and
// the compiler's log; a uniform the program lacks is named too. A good
// program leaves no GL error.
#include "client/GlProgram.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/GlContext.h"

namespace client {
namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

class GlProgramTest : public ::testing::Test {
 protected:
  GlContext gl{GlContext::Mode::Offscreen, 16, 16};
};

// The message `make` throws, or "" when it throws nothing.
template <typename Make>
std::string ErrorOf(Make make) {
  try {
    make();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST_F(GlProgramTest, AShaderThatDoesNotCompileIsNamedWithItsStageAndLog) {
  struct Case {
    const char* what;
    std::string vertex;
    std::string fragment;
    const char* stage;
  };
  const Case cases[] = {
      {"a bad vertex shader", std::string(kVertex) + "nonsense;", kFragment, "vertex shader"},
      {"a bad fragment shader", kVertex, "#version 300 es\nvoid main() { undeclared = 1; }",
       "fragment shader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = ErrorOf([&] { GlProgram("tracers", c.vertex, c.fragment); });
    EXPECT_NE(message.find("'tracers'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.stage), std::string::npos) << message;
    // The compiler's own words follow.
    const std::size_t said = message.find("does not compile: ");
    ASSERT_NE(said, std::string::npos) << message;
    EXPECT_GT(message.size(), said + 24) << message;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlProgramTest, StagesThatDoNotLinkAndMissingUniformsAreNamed) {
  // The fragment shader reads what no vertex shader writes.
  const std::string reads = R"(#version 300 es
precision mediump float;
in vec4 vNowhere;
out vec4 outColor;
void main() { outColor = vNowhere; }
)";
  const std::string linked = ErrorOf([&] { GlProgram("particles", kVertex, reads); });
  EXPECT_NE(linked.find("'particles' does not link"), std::string::npos) << linked;

  const GlProgram program("level", kVertex, kFragment);
  EXPECT_GE(program.uniform("uViewProjection"), 0);
  const std::string missing = ErrorOf([&] { program.uniform("uFog"); });
  EXPECT_NE(missing.find("'level' has no uniform 'uFog'"), std::string::npos) << missing;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace client
