// A picture in memory with SDL's software renderer drawing into it (and the
// 2D canvas on that renderer), and the colour of a pixel read back: the
// client tests draw and look without a display. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "client/SdlCanvas.h"

namespace client_test {

class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(SDL_GetError());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    canvas_ = std::make_unique<client::SdlCanvas>(renderer_);
  }
  ~SoftwareCanvas() {
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  client::SdlCanvas& canvas2d() const { return *canvas_; }

  SDL_Color at(int x, int y) const { return PixelOf(surface_, x, y); }

  // A pixel of any 32-bit ARGB surface.
  static SDL_Color PixelOf(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<client::SdlCanvas> canvas_;
};

// Whether two colours differ by at most `tolerance` in each of r, g, b.
inline bool Near(SDL_Color a, SDL_Color b, int tolerance) {
  const auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline std::string Describe(SDL_Color c) {
  std::string text = "(";
  text.append(std::to_string(c.r)).append(", ");
  text.append(std::to_string(c.g)).append(", ");
  text.append(std::to_string(c.b)).append(")");
  return text;
}

}  // namespace client_test
