#include "client/GlContext.h"

#include <GLES3/gl3.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace client {

namespace {

constexpr const char* kPackages =
    "libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 (scripts/setup.sh installs them)";

// Keeps the GL driver SDL loaded (EGL, Mesa's EGL and its DRI driver, with
// what they pull in: the GL dispatch, LLVM) in memory for the rest of the
// process once a context has been made. Without it the last context's end
// unloads them all, and the next context (a test, a benchmark) loads and
// starts LLVM again; the memory the driver keeps for its life would also
// read as leaked to a leak checker once its library is gone.
// (The browser's WebGL has no driver libraries to keep.)
void KeepDriverLoaded() {
#ifndef __EMSCRIPTEN__
  static bool kept = false;
  if (kept) return;
  kept = true;
  std::vector<std::string> driver;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        const std::string_view file = path.substr(path.rfind('/') + 1);
        if (file.starts_with("libEGL") || path.find("/dri/") != std::string_view::npos) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(path);
        }
        return 0;
      },
      &driver);
  // Already loaded: this only marks them never to be unloaded.
  for (const std::string& path : driver)
    dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

GlContext::GlContext(Mode mode, int width, int height, const char* title) : mode_(mode) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The offscreen driver must be chosen before video starts; a process that
  // already runs video on it (tests, benchmarks) keeps it. Asked for
  // offscreen, it wins over SDL_VIDEODRIVER in the environment (the
  // benchmarks and some tests set the dummy driver there).
  if (mode == Mode::Offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL's video: ") + SDL_GetError());
  }
  if (mode == Mode::Window) {
    // Without a display SDL falls back on a driver that shows nothing; a
    // window nobody can see would play on unseen. Chosen on purpose (tests
    // set SDL_VIDEODRIVER), such a driver is fine.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool unseen =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "evdev") == 0);
    if (unseen && !(asked && *asked)) {
      const std::string name = driver;
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error(
          "cannot open a window: there is no display (SDL found only its \"" + name +
          "\" video driver); play on a desktop, or draw pictures without a display with "
          "play --script FILE --screenshot-dir DIR");
    }
  }
  if (mode == Mode::Offscreen) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") != 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw std::runtime_error(std::string("offscreen drawing needs SDL's offscreen video driver, "
                                           "but video already runs on \"") +
                               (driver ? driver : "none") + "\"");
    }
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |=
      mode == Mode::Window ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
  window_ =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open a window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot make an OpenGL ES 3.0 context: " + why + "; it needs " +
                             kPackages);
  }
  KeepDriverLoaded();
  if (mode == Mode::Window) {
    SDL_SetWindowMinimumSize(window_, 480, 270);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  }
}

GlContext::~GlContext() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GlContext::drawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlContext::present() {
  if (mode_ == Mode::Window) SDL_GL_SwapWindow(window_);
}

std::string GlContext::description() const {
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

SDL_Surface* GlContext::readPixels() const {
  int w = 0;
  int h = 0;
  drawableSize(w, h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  std::vector<Uint8> rgba(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    SDL_FreeSurface(surface);
    SDL_SetError("glReadPixels failed with GL error 0x%x", error);
    return nullptr;
  }
  // GL's rows run bottom up; a picture's top down.
  for (int y = 0; y < h; ++y) {
    const Uint8* from = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      const Uint8* p = from + x * 4;
      to[x] = (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | Uint32{p[2]};
    }
  }
  return surface;
}

}  // namespace client
