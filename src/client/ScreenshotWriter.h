// Saves what a renderer has drawn as a PNG file (SDL2_image). Stateless.
// Main thread only.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace client {

class ScreenshotWriter {
 public:
  ScreenshotWriter() = delete;

  // Reads the renderer's whole output and writes it to `file`, making its
  // folder when needed. Returns "" on success, else what went wrong.
  static std::string save(SDL_Renderer* renderer, const std::filesystem::path& file);
};

}  // namespace client
