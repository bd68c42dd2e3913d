/*
 * Turns lines of text into canvas images and reuses them for as long as they keep being drawn. A
 * draw looks its line up by text, size, colour, wrap width and alignment. On a miss it takes a
 * font from a second cache, renders a surface and hands it to the canvas as an image. Each draw
 * marks its entry as used, and endFrame drops the unmarked ones, so endFrame belongs after the
 * last draw of a frame.
 */
#include "client/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace client {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int WrapAlignment(engine::Text::Alignment alignment) {
  switch (alignment) {
    case engine::Text::Alignment::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case engine::Text::Alignment::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case engine::Text::Alignment::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

std::filesystem::path TextCache::findFont() {
  std::string looked;
  // A variable that is set but empty counts as not set. A path that is no regular file falls
  // through to DejaVu Sans, and is named in the error only if that is missing too.
  if (const char* chosen = std::getenv("STAGESTRIKE_FONT"); chosen && *chosen) {
    if (std::filesystem::is_regular_file(chosen)) return chosen;
    looked = std::string(chosen) + " ($STAGESTRIKE_FONT), ";
  }
  if (std::filesystem::is_regular_file(kDejaVuSans)) return kDejaVuSans;
  throw std::runtime_error("no font to draw text with: looked for " + looked + kDejaVuSans +
                           "; install Debian's fonts-dejavu-core or set STAGESTRIKE_FONT");
}

TextCache::TextCache(Canvas2D& canvas, std::filesystem::path fontFile)
    : canvas_(canvas), fontFile_(std::move(fontFile)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  // Fails early, with the file's name, rather than at the first label.
  font(24);
}

TextCache::~TextCache() {
  // Images and fonts are released by hand, since the maps hold plain handles. TTF_Quit comes last,
  // because a font must be closed while SDL_ttf still runs.
  for (auto& [key, entry] : textures_) canvas_.releaseImage(entry.image);
  for (auto& [size, opened] : fonts_) TTF_CloseFont(opened);
  TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
  // Clamped before the lookup, so sizes 1 and 4 share one opened font.
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto found = fonts_.find(pixelSize);
  if (found != fonts_.end()) return found->second;
  TTF_Font* opened = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!opened) {
    throw std::runtime_error("cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
  }
  fonts_.emplace(pixelSize, opened);
  return opened;
}

SDL_Point TextCache::measure(const std::string& text, int pixelSize) {
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font(pixelSize), text.c_str(), &w, &h);
  return {w, h};
}

void TextCache::draw(const std::string& text, int pixelSize, SDL_Color color, const SDL_FRect& area,
                     engine::Text::Alignment alignment) {
  if (text.empty() || color.a == 0 || pixelSize < 4) return;
  // At least 1, because SDL_ttf takes a wrap width of 0 as "break at newlines only".
  const int wrap = std::max(1, static_cast<int>(std::floor(area.w)));
  // One byte per channel, red on top: opaque red becomes 0xFF0000FF.
  const Uint32 packed =
      (Uint32{color.r} << 24) | (Uint32{color.g} << 16) | (Uint32{color.b} << 8) | Uint32{color.a};
  const Key key{text, pixelSize, packed, wrap, static_cast<int>(alignment)};
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    TTF_Font* f = font(pixelSize);
    // The alignment is a setting of the shared font, so it is set again before each rendering.
    TTF_SetFontWrappedAlign(f, WrapAlignment(alignment));
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), color, static_cast<Uint32>(wrap));
    // A line that cannot be rendered is skipped and not cached, so the next draw tries again.
    if (!surface) return;
    Entry entry;
    entry.image = canvas_.makeImage(surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.image) return;
    found = textures_.emplace(key, entry).first;
  }
  Entry& entry = found->second;
  entry.used = true;
  const float w = static_cast<float>(entry.width);
  const float h = static_cast<float>(entry.height);
  float x = area.x + (area.w - w) * 0.5f;
  if (alignment == engine::Text::Alignment::Left) x = area.x;
  if (alignment == engine::Text::Alignment::Right) x = area.x + area.w - w;
  // On whole pixels: each of the line's pixels lands on one of the output's.
  const SDL_FRect target{std::round(x), std::round(area.y + (area.h - h) * 0.5f), w, h};
  canvas_.drawImage(entry.image, target);
}

void TextCache::endFrame() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.used) {
      canvas_.releaseImage(it->second.image);
      // erase returns the next entry, which keeps the loop valid while it removes.
      it = textures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace client
