/*
 * Builds basic shapes and named icons from coloured triangles, without any image files. An icon
 * goes through paint, which picks a base colour, applies the tint and calls a shape method; these
 * combine fillRect, polygon, fillCircle, ring and line, which end in the canvas's triangles call.
 * Icon parts are placed as fractions of their area, so they scale with it, and later parts cover
 * earlier ones. The vertices_ and corners_ buffers are scratch space, cleared for each shape:
 * fillCircle fills corners_ and polygon reads it while filling vertices_.
 */
#include "client/SpritePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace client {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

SDL_FPoint At(glm::vec2 p) {
  return {p.x, p.y};
}

glm::vec2 Centre(const SDL_FRect& area) {
  return {area.x + area.w * 0.5f, area.y + area.h * 0.5f};
}

// A point of the unit square (0 … 1 each way) inside `area`.
glm::vec2 Inside(const SDL_FRect& area, float u, float v) {
  return {area.x + area.w * u, area.y + area.h * v};
}

// The largest square centred in `area`.
SDL_FRect Square(const SDL_FRect& area) {
  const float side = std::min(area.w, area.h);
  return {area.x + (area.w - side) * 0.5f, area.y + (area.h - side) * 0.5f, side, side};
}

}  // namespace

SDL_Color SpritePainter::toColor(const glm::vec4& color) {
  const auto byte = [](float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// Scales the colour channels and keeps alpha, so a translucent icon's dark details stay equally
// translucent. Factors above 1 brighten up to 255; fractions are cut off, so 255 at 0.25 gives 63.
SDL_Color SpritePainter::shade(SDL_Color color, float factor) {
  const auto scaled = [factor](Uint8 channel) {
    return static_cast<Uint8>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
  };
  return {scaled(color.r), scaled(color.g), scaled(color.b), color.a};
}

void SpritePainter::fillRect(const SDL_FRect& rect, SDL_Color color) {
  if (color.a == 0 || rect.w <= 0.0f || rect.h <= 0.0f) return;
  // On whole pixels and at least one each way, so a hairline (the ground's
  // grid) shows wherever it falls between pixels, on either backend.
  const glm::vec2 a(std::round(rect.x), std::round(rect.y));
  // Edges are rounded, not sizes, so two rectangles sharing an edge still meet when each is at
  // least a pixel wide. At x 10 a width of 0.3 would round to nothing; the maximum moves the right
  // edge to 11.
  const glm::vec2 b(std::max(std::round(rect.x + rect.w), a.x + 1.0f),
                    std::max(std::round(rect.y + rect.h), a.y + 1.0f));
  const std::array<SDL_Vertex, 6> quad = {{{At(a), color, {0, 0}},
                                           {At({b.x, a.y}), color, {0, 0}},
                                           {At(b), color, {0, 0}},
                                           {At(a), color, {0, 0}},
                                           {At(b), color, {0, 0}},
                                           {At({a.x, b.y}), color, {0, 0}}}};
  canvas_.triangles(quad);
}

// The side bars start below the top bar and end above the bottom one, so translucent corners are
// not blended twice. If the two thicknesses use up the height, the sides come out empty and
// fillRect drops them.
void SpritePainter::outlineRect(const SDL_FRect& rect, float thickness, SDL_Color color) {
  fillRect({rect.x, rect.y, rect.w, thickness}, color);
  fillRect({rect.x, rect.y + rect.h - thickness, rect.w, thickness}, color);
  fillRect({rect.x, rect.y + thickness, thickness, rect.h - 2 * thickness}, color);
  fillRect({rect.x + rect.w - thickness, rect.y + thickness, thickness, rect.h - 2 * thickness},
           color);
}

// Draws one triangle per edge, joined at the average of the corners. This fits convex shapes and
// also the star and gear, where each edge can be reached from the middle; an outline that folds
// back on itself would spill over its border. Ten corners give 30 vertices.
void SpritePainter::polygon(std::span<const glm::vec2> corners, SDL_Color color) {
  if (corners.size() < 3 || color.a == 0) return;
  glm::vec2 centroid(0.0f);
  for (const glm::vec2& c : corners) centroid += c;
  centroid /= static_cast<float>(corners.size());
  vertices_.clear();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec2& a = corners[i];
    // The remainder joins the last corner back to the first and closes the shape.
    const glm::vec2& b = corners[(i + 1) % corners.size()];
    vertices_.push_back({At(centroid), color, {0, 0}});
    vertices_.push_back({At(a), color, {0, 0}});
    vertices_.push_back({At(b), color, {0, 0}});
  }
  canvas_.triangles(vertices_);
}

void SpritePainter::fillCircle(glm::vec2 centre, float radius, SDL_Color color) {
  if (radius <= 0.0f) return;
  // Bigger circles get more corners, within limits: radius 10 is raised to 12, radius 50 gives 40,
  // and radius 100 is held at 64.
  const int segments = std::clamp(static_cast<int>(radius * 0.8f), 12, 64);
  corners_.clear();
  for (int i = 0; i < segments; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    corners_.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  polygon(corners_, color);
}

// The band grows inward from radius. A thickness of radius or more brings the inner edge to 0,
// which fills the whole disc.
void SpritePainter::ring(glm::vec2 centre, float radius, float thickness, SDL_Color color) {
  if (radius <= 0.0f || color.a == 0) return;
  const int segments = std::clamp(static_cast<int>(radius * 0.8f), 16, 72);
  const float inner = std::max(radius - thickness, 0.0f);
  vertices_.clear();
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec2 d0(std::cos(a0), std::sin(a0));
    const glm::vec2 d1(std::cos(a1), std::sin(a1));
    const glm::vec2 p[4] = {centre + d0 * inner, centre + d0 * radius, centre + d1 * radius,
                            centre + d1 * inner};
    // Two triangles per segment, sharing the diagonal from p[0] to p[2].
    for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back({At(p[k]), color, {0, 0}});
  }
  canvas_.triangles(vertices_);
}

void SpritePainter::line(glm::vec2 from, glm::vec2 to, float width, SDL_Color color) {
  const glm::vec2 along = to - from;
  const float length = glm::length(along);
  // Too short a line has no usable direction, and dividing by its length would give huge or
  // undefined offsets.
  if (length <= 1e-4f) return;
  // A perpendicular of half the width. From (0, 0) to (10, 0) at width 4 it is (0, 2), so the quad
  // spans y -2 to 2. The ends are cut flat at the two points.
  const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
  const std::array<glm::vec2, 4> quad = {from + side, to + side, to - side, from - side};
  polygon(quad, color);
}

// Names without an entry are white, which lets the caller's tint through unchanged; RadarArrow
// gets its colour this way.
SDL_Color SpritePainter::baseColorOf(std::string_view name) {
  if (name == "Star") return {255, 200, 40, 255};
  if (name == "Heart") return {230, 50, 60, 255};
  if (name == "Grenade") return {110, 140, 60, 255};
  if (name == "RadarBlip") return {240, 60, 50, 255};
  if (name == "AmmoBox") return {150, 100, 50, 255};
  if (name == "AdIcon") return {255, 210, 60, 255};
  if (name == "Speed") return {80, 200, 255, 255};
  if (name == "Damage") return {255, 130, 40, 255};
  if (name == "EnergyGun") return {80, 220, 255, 255};
  if (name == "VoidGun") return {170, 90, 255, 255};
  if (name == "LaserSniper") return {255, 80, 80, 255};
  if (name.starts_with("Pistol") || name.starts_with("Rifle")) return {200, 205, 215, 255};
  if (name == "Lock" || name == "Gear") return {215, 220, 230, 255};
  return {255, 255, 255, 255};
}

SDL_Color SpritePainter::tinted(SDL_Color base, SDL_Color tint) {
  // Channels multiply as fractions of 255, and adding 127 rounds to nearest. The product is
  // computed as int, so it cannot overflow a byte: 200 with 128 gives 25727 / 255 = 100, and a
  // tint of 255 returns the base value.
  const auto mix = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
  return {mix(base.r, tint.r), mix(base.g, tint.g), mix(base.b, tint.b), mix(base.a, tint.a)};
}

// Known icons are drawn in the centred square so they keep their proportions in a wide area. A new
// icon needs a branch here, and an entry in baseColorOf unless white is its base.
void SpritePainter::paint(std::string_view name, const SDL_FRect& area, SDL_Color tint) {
  const SDL_FRect box = Square(area);
  const SDL_Color color = tinted(baseColorOf(name), tint);
  if (name == "Star") return star(box, color);
  if (name == "Lock") return padlock(box, color);
  if (name == "Heart") return heart(box, color);
  if (name == "Grenade") return grenade(box, color);
  if (name == "Gear") return gear(box, color);
  if (name == "RadarArrow") return arrow(box, color);
  if (name == "RadarBlip") return fillCircle(Centre(box), box.w * 0.5f, color);
  if (name == "AmmoBox") return ammoBox(box, color);
  if (name == "AdIcon") return adMark(box, color);
  if (name == "Speed" || name == "Damage") return bolt(box, color);
  // Guns: a barrel and a grip; the rifles longer and with a stock.
  if (name == "PistolDefault") return gun(box, color, 0.5f, 0.0f);
  if (name == "PistolTwo") return gun(box, color, 0.6f, 0.0f);
  if (name == "PistolThree" || name == "EnergyGun") return gun(box, color, 0.7f, 0.0f);
  if (name == "RifleDefault") return gun(box, color, 0.75f, 0.2f);
  if (name == "RifleTwo" || name == "VoidGun") return gun(box, color, 0.8f, 0.25f);
  if (name == "RifleThree" || name == "LaserSniper") return gun(box, color, 0.85f, 0.3f);
  // An unknown name still leaves a visible mark, and it fills the whole area rather than the
  // square.
  plainTile(area, color);
}

void SpritePainter::star(const SDL_FRect& area, SDL_Color color) {
  const glm::vec2 centre = Centre(area);
  const float outer = area.w * 0.5f;
  const float inner = outer * 0.42f;
  std::array<glm::vec2, 10> corners;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is up because y grows downward, and advances 36 degrees a
    // corner. Even corners are tips and odd ones notches, giving five points.
    const float angle = -kPi / 2.0f + kPi * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    corners[static_cast<std::size_t>(i)] = centre + r * glm::vec2(std::cos(angle), std::sin(angle));
  }
  polygon(corners, color);
}

void SpritePainter::padlock(const SDL_FRect& area, SDL_Color color) {
  // The ring is centred on the body's top edge at 0.42, so the body drawn next covers its lower
  // half and leaves an arch. The keyhole has to come last to stay visible.
  ring(Inside(area, 0.5f, 0.42f), area.w * 0.26f, area.w * 0.09f, color);
  fillRect({area.x + area.w * 0.18f, area.y + area.h * 0.42f, area.w * 0.64f, area.h * 0.5f},
           color);
  fillCircle(Inside(area, 0.5f, 0.64f), area.w * 0.07f, shade(color, 0.3f));
}

void SpritePainter::heart(const SDL_FRect& area, SDL_Color color) {
  // The lobes reach 0.54 and 0.46 across, so they overlap in the middle. The triangle starts at
  // 0.44, inside the lobes, and narrows to the tip.
  const float r = area.w * 0.24f;
  fillCircle(Inside(area, 0.3f, 0.36f), r, color);
  fillCircle(Inside(area, 0.7f, 0.36f), r, color);
  const std::array<glm::vec2, 3> tip = {Inside(area, 0.07f, 0.44f), Inside(area, 0.93f, 0.44f),
                                        Inside(area, 0.5f, 0.92f)};
  polygon(tip, color);
}

// The barrel argument sets the length and stock moves barrel and grip right to make room for the
// butt. With barrel 0.75 and stock 0.2 the barrel runs from 0.12 to 0.92; with 0.5 and 0 it runs
// from 0.08 to 0.63.
void SpritePainter::gun(const SDL_FRect& area, SDL_Color color, float barrel, float stock) {
  const float top = 0.34f;
  fillRect({area.x + area.w * (0.08f + stock * 0.2f), area.y + area.h * top,
            area.w * (barrel + 0.05f), area.h * 0.16f},
           color);
  // The grip starts 0.02 above the barrel's lower edge, so rounding to pixels is less likely to
  // open a seam.
  fillRect({area.x + area.w * (0.14f + stock * 0.2f), area.y + area.h * (top + 0.14f),
            area.w * 0.14f, area.h * 0.34f},
           color);
  if (stock > 0.0f) {
    // The butt's right edge uses the same offset as the barrel's left edge; change both together.
    const std::array<glm::vec2, 4> butt = {
        Inside(area, 0.04f, top), Inside(area, 0.08f + stock * 0.2f, top),
        Inside(area, 0.08f + stock * 0.2f, top + 0.16f), Inside(area, 0.02f, top + 0.3f)};
    polygon(butt, color);
  }
}

void SpritePainter::grenade(const SDL_FRect& area, SDL_Color color) {
  fillCircle(Inside(area, 0.5f, 0.58f), area.w * 0.32f, color);
  // The neck ends at 0.28, just inside the body, whose top is at 0.26, and the lever starts from
  // the neck's right edge.
  fillRect({area.x + area.w * 0.4f, area.y + area.h * 0.12f, area.w * 0.2f, area.h * 0.16f},
           shade(color, 0.7f));
  line(Inside(area, 0.6f, 0.18f), Inside(area, 0.8f, 0.3f), area.w * 0.06f, shade(color, 0.7f));
}

void SpritePainter::gear(const SDL_FRect& area, SDL_Color color) {
  const glm::vec2 centre = Centre(area);
  std::array<glm::vec2, 32> corners;
  for (int i = 0; i < 32; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / 32.0f;
    // Corners go in pairs, two outer then two inner, which makes flat-topped teeth: 32 corners
    // give eight teeth.
    const float r = area.w * ((i / 2) % 2 == 0 ? 0.46f : 0.36f);
    corners[static_cast<std::size_t>(i)] = centre + r * glm::vec2(std::cos(angle), std::sin(angle));
  }
  polygon(corners, color);
  // The hub is a darker disc on top, not a hole, so the background does not show through it.
  fillCircle(centre, area.w * 0.15f, shade(color, 0.25f));
}

void SpritePainter::arrow(const SDL_FRect& area, SDL_Color color) {
  const std::array<glm::vec2, 3> head = {Inside(area, 0.5f, 0.05f), Inside(area, 0.9f, 0.85f),
                                         Inside(area, 0.1f, 0.85f)};
  polygon(head, color);
}

void SpritePainter::ammoBox(const SDL_FRect& area, SDL_Color color) {
  fillRect({area.x + area.w * 0.1f, area.y + area.h * 0.3f, area.w * 0.8f, area.h * 0.55f}, color);
  for (int i = 0; i < 3; ++i) {
    // The rounds start at 0.22, 0.44 and 0.66 and dip 0.02 into the box. Their brass colour
    // ignores the tint and follows only its alpha.
    const float x = 0.22f + 0.22f * static_cast<float>(i);
    fillRect({area.x + area.w * x, area.y + area.h * 0.1f, area.w * 0.12f, area.h * 0.22f},
             {230, 190, 60, color.a});
  }
}

void SpritePainter::adMark(const SDL_FRect& area, SDL_Color color) {
  fillRect({area.x + area.w * 0.08f, area.y + area.h * 0.2f, area.w * 0.84f, area.h * 0.6f}, color);
  const std::array<glm::vec2, 3> play = {Inside(area, 0.4f, 0.32f), Inside(area, 0.68f, 0.5f),
                                         Inside(area, 0.4f, 0.68f)};
  polygon(play, shade(color, 0.25f));
}

// The two triangles overlap between 0.45 and 0.55 of the height, which joins them into one zigzag.
void SpritePainter::bolt(const SDL_FRect& area, SDL_Color color) {
  const std::array<glm::vec2, 3> upper = {Inside(area, 0.6f, 0.05f), Inside(area, 0.25f, 0.55f),
                                          Inside(area, 0.55f, 0.55f)};
  const std::array<glm::vec2, 3> lower = {Inside(area, 0.45f, 0.45f), Inside(area, 0.75f, 0.45f),
                                          Inside(area, 0.4f, 0.95f)};
  polygon(upper, color);
  polygon(lower, color);
}

void SpritePainter::plainTile(const SDL_FRect& area, SDL_Color color) {
  fillRect(area, shade(color, 0.6f));
  // The frame is 6 percent of the shorter side, so 100 by 50 gives 3 pixels, and it never drops
  // below 1.
  outlineRect(area, std::max(1.0f, std::min(area.w, area.h) * 0.06f), color);
}

}  // namespace client
