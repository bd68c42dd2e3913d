// Draws the game's pictures with shapes of its own, since sprites carry names
// only: a star for "Star", a padlock for "Lock", a heart, guns, a grenade, a
// gear, radar blips and arrows, and a plain tile for a name it does not know.
// Also the filled shapes the views draw with (rectangles, circles, rings,
// thick lines, convex or star-shaped polygons). Draws on the canvas it is
// given, which must outlive it. Main thread only.
#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "client/Canvas2D.h"

namespace client {

class SpritePainter {
 public:
  explicit SpritePainter(Canvas2D& canvas) : canvas_(canvas) {}

  Canvas2D& canvas() const { return canvas_; }

  // An RGBA colour of 0 … 1 channels as bytes.
  static SDL_Color toColor(const glm::vec4& color);
  // `color` with its red, green and blue scaled by `factor` (alpha kept).
  static SDL_Color shade(SDL_Color color, float factor);

  void fillRect(const SDL_FRect& rect, SDL_Color color);
  void outlineRect(const SDL_FRect& rect, float thickness, SDL_Color color);
  void fillCircle(glm::vec2 centre, float radius, SDL_Color color);
  void ring(glm::vec2 centre, float radius, float thickness, SDL_Color color);
  // A quad of `width` from `from` to `to`.
  void line(glm::vec2 from, glm::vec2 to, float width, SDL_Color color);
  // A polygon drawn as a fan around its centroid: right for convex and for
  // star-shaped outlines (every corner seen from the centre).
  void polygon(std::span<const glm::vec2> corners, SDL_Color color);

  // The picture's own colour, which the image's colour tints.
  static SDL_Color baseColorOf(std::string_view name);
  // Channel by channel `base` × `tint`.
  static SDL_Color tinted(SDL_Color base, SDL_Color tint);
  // The picture called `name` inside `area`, its own colour tinted by `tint`.
  void paint(std::string_view name, const SDL_FRect& area, SDL_Color tint);

 private:
  void star(const SDL_FRect& area, SDL_Color color);
  void padlock(const SDL_FRect& area, SDL_Color color);
  void heart(const SDL_FRect& area, SDL_Color color);
  void gun(const SDL_FRect& area, SDL_Color color, float barrel, float stock);
  void grenade(const SDL_FRect& area, SDL_Color color);
  void gear(const SDL_FRect& area, SDL_Color color);
  void arrow(const SDL_FRect& area, SDL_Color color);
  void ammoBox(const SDL_FRect& area, SDL_Color color);
  void adMark(const SDL_FRect& area, SDL_Color color);
  void bolt(const SDL_FRect& area, SDL_Color color);
  void plainTile(const SDL_FRect& area, SDL_Color color);

  Canvas2D& canvas_;
  std::vector<SDL_Vertex> vertices_;  // reused between shapes
  std::vector<glm::vec2> corners_;    // reused between circles
};

}  // namespace client
