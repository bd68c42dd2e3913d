/*
 * Copies the renderer's current output into a temporary 32-bit surface and encodes that as a PNG,
 * so call it after drawing and before the frame is presented. The first step that fails ends the
 * work with its message.
 */
#include "client/ScreenshotWriter.h"

#include <SDL_image.h>

#include <system_error>

namespace client {

std::string ScreenshotWriter::save(SDL_Renderer* renderer, const std::filesystem::path& file) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    return std::string("cannot read the picture's size: ") + SDL_GetError();
  }
  std::error_code error;
  // Passing `error` makes a failure come back as a message, not an exception.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error)
    return "cannot make the folder " + file.parent_path().string() + ": " + error.message();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return std::string("cannot make a surface for the picture: ") + SDL_GetError();
  std::string problem;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                           surface->pitch) != 0) {
    problem = std::string("cannot read the picture: ") + SDL_GetError();
  } else if (IMG_SavePNG(surface, file.c_str()) != 0) {
    problem = "cannot write " + file.string() + ": " + IMG_GetError();
  }
  // Reached on success and on both failures above, so the surface is freed exactly once.
  SDL_FreeSurface(surface);
  return problem;
}

}  // namespace client
