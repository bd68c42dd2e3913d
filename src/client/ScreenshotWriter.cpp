/*
 * Turns a surface into a PNG on disk and hands each failure back as readable text.
 */
#include "client/ScreenshotWriter.h"

#include <SDL_image.h>

#include <system_error>

namespace client {

std::string ScreenshotWriter::save(SDL_Surface* picture, const std::filesystem::path& file) {
  if (!picture) return "no picture to save as " + file.string();
  std::error_code error;
  // A bare file name has no parent folder, so error stays clear and the next test passes.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error)
    return "cannot make the folder " + file.parent_path().string() + ": " + error.message();
  if (IMG_SavePNG(picture, file.c_str()) != 0) {
    return "cannot write " + file.string() + ": " + IMG_GetError();
  }
  return {};
}

}  // namespace client
