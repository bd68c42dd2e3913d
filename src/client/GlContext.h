// An OpenGL ES 3.0 context on an SDL window: the desktop client's drawing
// surface. A shown window for play, or a hidden one on SDL's "offscreen"
// video driver (EGL, no display needed; Mesa's llvmpipe when there is no
// GPU) for screenshot runs, tests and benchmarks. The context is current on
// the creating thread for the object's life. Owns the window and the
// context; SDL's video subsystem is held while it lives. Main thread only.
#pragma once

#include <SDL.h>

#include <string>

namespace client {

class GlContext {
 public:
  enum class Mode {
    Window,     // a resizable window the player sees
    Offscreen,  // a hidden window on the offscreen driver: no display needed
  };

  // Throws std::runtime_error naming what failed (no video driver, no ES 3.0
  // context) and what to install when the GL packages are missing.
  GlContext(Mode mode, int width, int height, const char* title = "Stage Strike");
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  Mode mode() const { return mode_; }
  SDL_Window* window() const { return window_; }
  // The default framebuffer's size in pixels.
  void drawableSize(int& width, int& height) const;
  // Shows the frame drawn (window mode); does nothing offscreen.
  void present();
  // Whether present() waits for the display's refresh.
  bool vsync() const { return vsync_; }
  // "OpenGL ES 3.2 Mesa … | llvmpipe …": what drew the pictures.
  std::string description() const;
  // Reads the default framebuffer into a new ARGB8888 surface, top row
  // first; the caller frees it. Null with SDL_GetError() set on failure.
  SDL_Surface* readPixels() const;

 private:
  Mode mode_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace client
