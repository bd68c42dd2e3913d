/*
 * Paints the level as seen from straight above with plain shapes and sprites, and converts between
 * world positions, the reference canvas and aim directions. `follow` has to run first: it stores
 * the canvas size, the camera's ground position and the living player's place, which the
 * conversions and `drawCanvas` then read. `drawCanvas` passes one `TopProjection` to a helper per
 * kind of object, and each helper asks the engine afresh for its objects. World z runs up the
 * screen while canvas y runs down, so z changes sign wherever the two meet; height is ignored.
 */
#include "client/SceneView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string_view>

#include "client/ReferenceViewport.h"
#include "client/SpritePainter.h"
#include "level/AmmoPickup.h"
#include "level/HealthPickup.h"
#include "level/WeaponPickup.h"
#include "platform/engine/AutoHide.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/BoxCollider.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/ProjectileMover.h"
#include "platform/kit/SphereCollider.h"

namespace client {

namespace {

constexpr SDL_Color kGround{58, 66, 58, 255};
constexpr SDL_Color kGrid{68, 77, 68, 255};
constexpr SDL_Color kWall{120, 112, 100, 255};
constexpr SDL_Color kWallEdge{160, 150, 135, 255};
constexpr SDL_Color kPlayer{60, 140, 255, 255};
constexpr SDL_Color kEnemy{225, 70, 55, 255};
constexpr SDL_Color kFallen{70, 70, 75, 255};

// Colours of the projectiles by their pool's template name.
SDL_Color ProjectileColor(std::string_view name) {
  // Matched by the start of the name, so whatever follows the template's name makes no difference.
  // A name that fits none gets the pale yellow at the end.
  if (name.starts_with("HeavyBullet")) return {255, 150, 40, 255};
  if (name.starts_with("Arrow")) return {200, 160, 90, 255};
  if (name.starts_with("EnergyBullet")) return {90, 230, 255, 255};
  if (name.starts_with("LaserBolt")) return {255, 60, 60, 255};
  if (name.starts_with("VoidOrb")) return {180, 90, 255, 255};
  return {255, 235, 120, 255};
}

struct EffectLook {
  std::string_view name;
  SDL_Color color;
  float radius;  // world units
  bool ring;
};

// Each name is a prefix and the first entry that fits wins, so an entry whose name begins with
// another's must stand before it. An effect that fits none is not painted.
constexpr EffectLook kEffects[] = {
    {"MuzzleFlash", {255, 230, 120, 230}, 0.35f, false},
    {"Blood", {170, 20, 25, 200}, 0.4f, false},
    {"Hit", {255, 255, 255, 200}, 0.25f, false},
    {"Dead", {110, 10, 15, 180}, 0.8f, false},
    {"FootStep", {40, 45, 40, 160}, 0.12f, false},
    {"Shell", {220, 180, 60, 255}, 0.08f, false},
    {"Jump", {200, 200, 200, 140}, 0.5f, true},
    {"Landing", {200, 200, 200, 140}, 0.6f, true},
};

// Where the top view puts the world on the output.
struct TopProjection {
  // Both references are borrowed, so a projection must not outlive the view and viewport it was
  // made from.
  const SceneView& view;
  const ReferenceViewport& viewport;
  float unit;  // output pixels per world unit

  glm::vec2 out(const glm::vec3& world) const {
    return viewport.toOutput(view.groundToReference(world));
  }
  // A world rectangle centred at `centre`, `sx` by `sz` (x by z), in output
  // pixels.
  SDL_FRect box(const glm::vec3& centre, float sx, float sz) const {
    const glm::vec2 c = out(centre);
    // Aligned with the screen whatever the object's rotation. At 40 output pixels per unit, a 3 by
    // 2 box is 120 by 80 pixels and starts 60 left of and 40 above its centre.
    return SDL_FRect{c.x - sx * unit * 0.5f, c.y - sz * unit * 0.5f, sx * unit, sz * unit};
  }
};

// The ground, with a grid every two units so walking shows.
void DrawGround(const engine::Engine& engine, SpritePainter& painter, const TopProjection& at) {
  // Found by name; its local scale serves as its size in world units. Without it neither the plain
  // nor the grid is painted.
  if (engine::Ref<engine::GameObject> ground = engine.findObject("Ground")) {
    const glm::vec3 scale = ground->transform().localScale();
    const glm::vec3 centre = ground->transform().position();
    painter.fillRect(at.box(centre, scale.x, scale.z), kGround);
    const float halfX = scale.x * 0.5f;
    const float halfZ = scale.z * 0.5f;
    // Lines are counted from the ground's own edge, not from the world's origin: a ground 20 wide
    // gets eleven, from -10 to 10 about its centre.
    for (float x = -halfX; x <= halfX; x += 2.0f) {
      painter.fillRect(at.box(centre + glm::vec3(x, 0, 0), 0.04f, scale.z), kGrid);
    }
    for (float z = -halfZ; z <= halfZ; z += 2.0f) {
      painter.fillRect(at.box(centre + glm::vec3(0, 0, z), scale.x, 0.04f), kGrid);
    }
  }
}

// The walls (the colliders that are no triggers), each with its edge.
void DrawWalls(const engine::Engine& engine, SpritePainter& painter, const TopProjection& at) {
  const float unit = at.unit;
  for (const engine::Ref<kit::BoxCollider>& wall : engine.findObjectsOfType<kit::BoxCollider>()) {
    if (wall->isTrigger) continue;
    // Turned with the wall's yaw: its corners along its own right and forward.
    const engine::Transform& place = wall->transform();
    const glm::vec3 centre = place.position();
    const glm::vec3 right = place.right() * (wall->size.x * 0.5f);
    const glm::vec3 ahead = place.forward() * (wall->size.z * 0.5f);
    const std::array<glm::vec2, 4> corners = {
        at.out(centre - right - ahead), at.out(centre + right - ahead),
        at.out(centre + right + ahead), at.out(centre - right + ahead)};
    // The full outline goes down in the edge colour first; the smaller shape painted over it
    // leaves a border showing.
    painter.polygon(corners, kWallEdge);
    const glm::vec2 middle = at.out(centre);
    std::array<glm::vec2, 4> inner = corners;
    // At 40 output pixels per unit the border is 3.2 pixels. Below 12.5 per unit it would fall
    // under one pixel, so it is held there.
    const float inset = std::max(1.0f, unit * 0.08f);
    for (glm::vec2& corner : inner) {
      const glm::vec2 toward = middle - corner;
      const float length = glm::length(toward);
      // The corner moves 1.41 insets toward the middle, which on a square is about one inset along
      // each side. Asking for twice the inset of room stops it from passing the middle and rules
      // out a division by zero.
      if (length > inset * 2.0f) corner += toward / length * inset * 1.41f;
    }
    painter.polygon(inner, kWall);
  }
}

// Pickups: what they give, on a soft disc.
void DrawPickups(const engine::Engine& engine, SpritePainter& painter, const TopProjection& at) {
  const float unit = at.unit;
  // Shared by the three loops below: a disc 1.5 units across in the kind's colour, then the
  // one-unit sprite on top of it.
  const auto pickup = [&](const engine::Component& item, std::string_view sprite, SDL_Color glow) {
    const glm::vec2 c = at.out(item.transform().position());
    painter.fillCircle(c, unit * 0.75f, glow);
    painter.paint(sprite, {c.x - unit * 0.5f, c.y - unit * 0.5f, unit, unit}, {255, 255, 255, 255});
  };
  for (const auto& p : engine.findObjectsOfType<game::HealthPickup>())
    pickup(*p, "Heart", {230, 60, 70, 70});
  for (const auto& p : engine.findObjectsOfType<game::AmmoPickup>())
    pickup(*p, "AmmoBox", {230, 190, 60, 70});
  for (const auto& p : engine.findObjectsOfType<game::WeaponPickup>())
    pickup(*p, "EnergyGun", {90, 230, 255, 70});
}

// The short-lived effects: a disc or a ring each, by the effect's name.
void DrawEffects(const engine::Engine& engine, SpritePainter& painter, const TopProjection& at) {
  const float unit = at.unit;
  for (const engine::Ref<engine::AutoHide>& effect : engine.findObjectsOfType<engine::AutoHide>()) {
    const std::string& name = effect->gameObject().name();
    for (const EffectLook& look : kEffects) {
      if (!name.starts_with(look.name)) continue;
      const glm::vec2 c = at.out(effect->transform().position());
      if (look.ring) {
        painter.ring(c, look.radius * unit, std::max(1.0f, unit * 0.08f), look.color);
      } else {
        painter.fillCircle(c, look.radius * unit, look.color);
      }
      break;
    }
  }
}

// Characters: a body disc, a nose along the heading, the gun along the
// aim, and a health bar over the head.
void DrawCharacters(const engine::Engine& engine, SpritePainter& painter, const TopProjection& at) {
  const float unit = at.unit;
  for (const engine::Ref<kit::CharacterDriver>& driver :
       engine.findObjectsOfType<kit::CharacterDriver>()) {
    const engine::Transform& place = driver->transform();
    const glm::vec2 c = at.out(place.position());
    // Used when the character has no sphere collider; otherwise the disc takes the collider's
    // radius.
    float radius = 0.45f;
    if (auto body = driver->getComponent<kit::SphereCollider>()) radius = body->radius;
    engine::Ref<kit::CharacterVitality> vitality = driver->getComponent<kit::CharacterVitality>();
    // Either sign is enough, the driver's flag or the vitality's. A fallen character turns grey
    // whether player or enemy, and loses its gun and health bar.
    const bool fallen = !driver->isAlive || (vitality && vitality->isDead);
    const SDL_Color body = fallen ? kFallen : driver->isPlayer ? kPlayer : kEnemy;
    // A soft shadow, shifted right and down. It goes first so that the body covers all but its
    // rim.
    painter.fillCircle(c + glm::vec2(unit * 0.08f), radius * unit * 1.05f, {0, 0, 0, 90});
    painter.fillCircle(c, radius * unit, body);
    const glm::vec3 forward = place.forward();
    glm::vec2 heading(forward.x, -forward.z);
    // A forward pointing straight up or down has no direction on the ground. Normalising its zero
    // length would give invalid numbers, which would spread to the gun and the nose.
    if (glm::length(heading) > 1e-4f) heading = glm::normalize(heading);
    if (!fallen && driver->gunInHand()) {
      // The gun follows the same `heading` as the nose. It ends two radii out, so 0.9 units from
      // the centre for a radius of 0.45.
      painter.line(c + heading * radius * unit * 0.3f, c + heading * radius * unit * 2.0f,
                   unit * 0.16f, {40, 40, 45, 255});
    }
    painter.fillCircle(c + heading * radius * unit * 0.6f, radius * unit * 0.28f,
                       SpritePainter::shade(body, 1.5f));
    // A maximum of zero would break the division, so such a character gets no bar. Health 30 of
    // 120 gives a share of 0.25, filling 0.3 of the track's 1.2 units; the clamp keeps the fill
    // inside the track when health is negative or above the maximum.
    if (vitality && !fallen && vitality->maxHealth > 0.0f) {
      const float share = std::clamp(vitality->health / vitality->maxHealth, 0.0f, 1.0f);
      const SDL_FRect track{c.x - unit * 0.6f, c.y - radius * unit - unit * 0.45f, unit * 1.2f,
                            unit * 0.16f};
      painter.fillRect(track, {20, 20, 20, 200});
      painter.fillRect(
          {track.x, track.y, track.w * share, track.h},
          driver->isPlayer ? SDL_Color{80, 220, 90, 255} : SDL_Color{240, 80, 60, 255});
    }
  }
}

// The projectiles in flight: a streak behind a head, coloured by their kind.
void DrawShots(const engine::Engine& engine, SpritePainter& painter, const TopProjection& at) {
  const float unit = at.unit;
  for (const engine::Ref<kit::ProjectileMover>& shot :
       engine.findObjectsOfType<kit::ProjectileMover>()) {
    const glm::vec2 c = at.out(shot->transform().position());
    glm::vec2 along(shot->direction.x, -shot->direction.z);
    if (glm::length(along) > 1e-4f) along = glm::normalize(along);
    const SDL_Color color = ProjectileColor(shot->gameObject().name());
    // The streak runs 0.6 units back from the head, against the flight. A shot with no direction
    // on the ground keeps a near-zero `along`, so its streak shrinks to almost nothing and the
    // head alone shows.
    painter.line(c - along * unit * 0.6f, c, unit * 0.08f, SpritePainter::shade(color, 0.7f));
    painter.fillCircle(c, unit * 0.12f, color);
  }
}

}  // namespace

// Forgets the world and player found by the last call, then settles on the first player among the
// drivers; later drivers are not looked at.
void SceneView::follow(const engine::Engine& engine, glm::vec2 canvas) {
  canvas_ = canvas;
  hasWorld_ = false;
  livingPlayer_.reset();
  for (const engine::Ref<kit::CharacterDriver>& driver :
       engine.findObjectsOfType<kit::CharacterDriver>()) {
    hasWorld_ = true;
    if (!driver->isPlayer) continue;
    const glm::vec3 at = driver->transform().position();
    // The camera also goes to a fallen player, while `livingPlayer_` is set for a living one
    // alone. With no player at all `camera_` keeps its last value, so the view does not jump.
    camera_ = {at.x, at.z};
    if (driver->isAlive) livingPlayer_ = at;
    return;
  }
  // Reached when no driver is a player: the ground alone is enough for the level to be painted.
  if (engine.findObject("Ground")) hasWorld_ = true;
}

// Nothing to do in GL, as the top view is painted in `drawCanvas`.
void SceneView::drawGl(const engine::Engine& /*engine*/, glm::ivec2 /*pixels*/) {}

// From above, every world point has a place, so the result is always set; it may still lie outside
// the canvas.
std::optional<glm::vec2> SceneView::toReference(const glm::vec3& world) const {
  return groundToReference(world);
}

// An empty result means there is no living player to aim with; a zero vector means the pointer is
// too near the player to give a direction. `pointer` is in reference pixels. Past the dead zone,
// one 30 right of and 40 above the player gives (30, -40) and so (0.6, 0.8) as world x and z.
std::optional<glm::vec2> SceneView::aimAxes(glm::vec2 pointer) const {
  if (!livingPlayer_) return std::nullopt;
  const glm::vec2 toward = pointer - groundToReference(*livingPlayer_);
  // Up the screen is world +z.
  if (glm::length(toward) <= kAimDeadZone) return glm::vec2(0.0f);
  return glm::normalize(glm::vec2(toward.x, -toward.y));
}

// The camera's ground point lands in the middle of the canvas, (960, 540) on one of 1920 by 1080,
// and a larger z moves a point up, to a smaller y.
glm::vec2 SceneView::groundToReference(const glm::vec3& world) const {
  return {canvas_.x * 0.5f + (world.x - camera_.x) * kPixelsPerUnit,
          canvas_.y * 0.5f - (world.z - camera_.y) * kPixelsPerUnit};
}

// The inverse of `groundToReference`, with the height that was dropped there set to zero. The two
// must change together, or a point converted there and back would shift.
glm::vec3 SceneView::toWorld(glm::vec2 reference) const {
  return {camera_.x + (reference.x - canvas_.x * 0.5f) / kPixelsPerUnit, 0.0f,
          camera_.y - (reference.y - canvas_.y * 0.5f) / kPixelsPerUnit};
}

void SceneView::drawCanvas(const engine::Engine& engine, SpritePainter& painter,
                           const ReferenceViewport& viewport) const {
  if (!hasWorld_) return;
  // World units become reference pixels and then output pixels: at a viewport scale of 0.5, one
  // unit covers half of `kPixelsPerUnit`.
  const TopProjection at{*this, viewport, kPixelsPerUnit * viewport.scale()};
  // Later layers cover earlier ones: characters stand over pickups and effects, and shots stay
  // visible over characters.
  DrawGround(engine, painter, at);
  DrawWalls(engine, painter, at);
  DrawPickups(engine, painter, at);
  DrawEffects(engine, painter, at);
  DrawCharacters(engine, painter, at);
  DrawShots(engine, painter, at);
}

}  // namespace client
