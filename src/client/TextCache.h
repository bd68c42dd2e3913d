// Draws interface text with a TrueType font: one opened font per pixel size
// and one texture per distinct line (text, size, colour, wrap width), kept
// while it is drawn and dropped after a frame without it. The font file is
// looked up at run time. Owns its fonts and the canvas images of its lines;
// the canvas must outlive it. Main thread only.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "client/Canvas2D.h"
#include "platform/engine/Text.h"

namespace client {

class TextCache {
 public:
  // The font the client draws with: $STAGESTRIKE_FONT when set, else DejaVu
  // Sans from Debian's fonts-dejavu-core. Throws std::runtime_error naming
  // the places it looked and the package to install when none is there.
  static std::filesystem::path findFont();

  // Starts SDL_ttf (once per process while a cache lives).
  TextCache(Canvas2D& canvas, std::filesystem::path fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Draws `text` inside `area` at `pixelSize`, wrapped to the area's width
  // and centred vertically; "\n" breaks lines.
  void draw(const std::string& text, int pixelSize, SDL_Color color, const SDL_FRect& area,
            engine::Text::Alignment alignment);
  // Width and height `text` takes on one line at `pixelSize`.
  SDL_Point measure(const std::string& text, int pixelSize);
  // Drops the images not drawn since the last call.
  void endFrame();
  std::size_t cachedCount() const { return textures_.size(); }

 private:
  using Key = std::tuple<std::string, int, Uint32, int, int>;
  struct Entry {
    Canvas2D::ImageId image = 0;
    int width = 0;
    int height = 0;
    bool used = true;
  };

  TTF_Font* font(int pixelSize);

  Canvas2D& canvas_;
  std::filesystem::path fontFile_;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry> textures_;
};

}  // namespace client
