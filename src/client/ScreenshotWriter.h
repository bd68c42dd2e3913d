// Saves a picture (a surface read back from the GL context) as a PNG file
// (SDL2_image). Stateless. Main thread only.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace client {

class ScreenshotWriter {
 public:
  ScreenshotWriter() = delete;

  // Writes `picture` to `file`, making its folder when needed. Returns "" on
  // success, else what went wrong.
  static std::string save(SDL_Surface* picture, const std::filesystem::path& file);
};

}  // namespace client
