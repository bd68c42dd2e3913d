// The GL context the 3D view draws into, on the offscreen driver: it is an
// ES 3 context, and what is drawn reads back the right way up.
#include "client/GlContext.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "client/SoftwareCanvas.h"

namespace {

TEST(GlContextTest, AnOffscreenContextSpeaksEs3AndReadsBackTopRowFirst) {
  client::GlContext gl(client::GlContext::Mode::Offscreen, 64, 32);
  EXPECT_NE(gl.description().find("OpenGL ES 3"), std::string::npos) << gl.description();
  int w = 0;
  int h = 0;
  gl.drawableSize(w, h);
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 32);
  // Red everywhere, then green over GL's bottom rows only (the picture's
  // last rows).
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 64, 8);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  SDL_Surface* picture = gl.readPixels();
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  const SDL_Color top = client_test::SoftwareCanvas::PixelOf(picture, 10, 2);
  const SDL_Color bottom = client_test::SoftwareCanvas::PixelOf(picture, 10, 30);
  SDL_FreeSurface(picture);
  EXPECT_EQ(top.r, 255);
  EXPECT_EQ(top.g, 0);
  EXPECT_EQ(bottom.r, 0);
  EXPECT_EQ(bottom.g, 255);
}

}  // namespace

namespace {

TEST(GlContextTest, AWindowWithoutADisplayIsRefusedUnlessTheUnseenDriverWasAskedFor) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
    GTEST_SKIP() << "this machine has a display: a window would open";
  }
  unsetenv("SDL_VIDEODRIVER");
  try {
    client::GlContext window(client::GlContext::Mode::Window, 64, 32);
    FAIL() << "a window opened with no display to show it";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("there is no display"), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("--screenshot-dir"), std::string::npos)
        << error.what();
  }
  // Asked for by name, as the window tests do, the same driver serves.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const client::GlContext window(client::GlContext::Mode::Window, 640, 360);
  int w = 0;
  int h = 0;
  window.drawableSize(w, h);
  EXPECT_EQ(w, 640);
}

}  // namespace
