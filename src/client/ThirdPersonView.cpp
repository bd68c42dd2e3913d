/*
 * Shows the running game from behind the player and turns the player's input into directions in
 * the world. Once per frame follow reads the scenes: it refreshes the walls, moves the camera,
 * advances each character's motion and starts particles for new effects and vanished shots. drawGl
 * then builds the 3D picture and drawCanvas lays health bars and the crosshair over it, both from
 * the state that follow left, so follow comes first. moveAxes and aimAxes use the same camera,
 * walls and enemies, which keeps the aim in step with the picture. Component lists are gathered
 * afresh in each pass and emptied at its end.
 */
#include "client/ThirdPersonView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <string_view>

#include "client/ReferenceViewport.h"
#include "client/SpritePainter.h"
#include "level/AmmoPickup.h"
#include "level/HealthPickup.h"
#include "level/LevelPause.h"
#include "level/WeaponPickup.h"
#include "platform/engine/AutoHide.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/BoxCollider.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/ProjectileMover.h"
#include "platform/kit/SphereCollider.h"

namespace client {

namespace {

using Mesh = WorldRenderer::Mesh;
constexpr float kHalfPi = 1.57079632679f;

// How far above a character's feet its health bar floats.
constexpr float kBarHeight = 2.1f;

// The yaw of a transform's forward, radians (0 facing +z, π/2 facing +x).
float YawOf(const engine::Transform& place) {
  const glm::vec3 forward = place.forward();
  return std::atan2(forward.x, forward.z);
}

// What a short-lived effect of the kit throws out when it appears, by the
// start of its object's name.
struct EffectBurst {
  std::string_view name;
  glm::vec4 color;
  int count;
  float speed;    // world units per second, at most
  float size;     // world units across
  float life;     // seconds
  float gravity;  // world units per second², downwards
  float light;    // a point light's strength while it is shown (0: none)
};

// Searched from the top by prefix, and the first match wins. A negative gravity, as for FootStep,
// lets the particles drift upwards.
constexpr std::array<EffectBurst, 8> kBursts = {{
    {"MuzzleFlash", {1.0f, 0.85f, 0.45f, 1.0f}, 8, 2.5f, 0.22f, 0.09f, 0.0f, 1.6f},
    {"Hit", {1.0f, 0.95f, 0.7f, 1.0f}, 14, 5.0f, 0.08f, 0.3f, 9.0f, 0.0f},
    {"Blood", {0.65f, 0.06f, 0.05f, 0.9f}, 12, 2.5f, 0.13f, 0.45f, 9.0f, 0.0f},
    {"Dead", {0.5f, 0.04f, 0.05f, 0.8f}, 24, 1.6f, 0.22f, 0.8f, 4.0f, 0.0f},
    {"FootStep", {0.55f, 0.5f, 0.42f, 0.3f}, 3, 0.5f, 0.28f, 0.45f, -0.3f, 0.0f},
    {"Shell", {0.95f, 0.75f, 0.3f, 1.0f}, 1, 2.0f, 0.05f, 0.5f, 9.0f, 0.0f},
    {"Jump", {0.8f, 0.8f, 0.8f, 0.3f}, 10, 2.0f, 0.3f, 0.4f, 0.0f, 0.0f},
    {"Landing", {0.8f, 0.8f, 0.8f, 0.3f}, 12, 2.4f, 0.32f, 0.45f, 0.0f, 0.0f},
}};

// A projectile's tracer colour by its pool's template name, bright enough
// to read as light when added to the picture.
glm::vec4 TracerColor(std::string_view name) {
  struct Shade {
    std::string_view prefix;
    glm::vec4 color;
  };
  constexpr std::array<Shade, 5> kShades = {{
      {"HeavyBullet", {1.6f, 0.9f, 0.3f, 1.0f}},
      {"Arrow", {1.1f, 0.9f, 0.55f, 1.0f}},
      {"EnergyBullet", {0.5f, 1.4f, 1.7f, 1.0f}},
      {"LaserBolt", {1.8f, 0.35f, 0.35f, 1.0f}},
      {"VoidOrb", {1.1f, 0.55f, 1.7f, 1.0f}},
  }};
  for (const Shade& shade : kShades) {
    // Matched by its beginning, so whatever follows the template's name does not matter; other
    // names get the pale yellow below.
    if (name.starts_with(shade.prefix)) return shade.color;
  }
  return {1.7f, 1.5f, 0.8f, 1.0f};
}

// The scenes' active components of one type, into a list kept for the purpose.
template <typename T>
const std::vector<engine::Ref<T>>& Gather(const engine::Engine& engine,
                                          std::vector<engine::Ref<T>>& into) {
  // The returned list is `into` itself, so a loop over it must not gather into the same list
  // again.
  engine.findObjectsOfType(into);
  return into;
}

bool Contains(const std::vector<engine::ObjectId>& sorted, engine::ObjectId id) {
  // `sorted` must be in ascending order, or the binary search misses ids that are there.
  return std::binary_search(sorted.begin(), sorted.end(), id);
}

// A part of a character: its centre and size in the character's own frame
// (x right, y up, z ahead, feet at the origin).
void AddPart(std::vector<WorldRenderer::Instance>& out, const glm::mat4& root,
             const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color, float flash) {
  // The scale is applied to the unit mesh first and the shift after it, so a part grows about its
  // own centre and its size does not move it.
  out.push_back({glm::scale(glm::translate(root, centre), size), color, {flash, 0.0f, 0.0f, 0.0f}});
}

}  // namespace

ThirdPersonView::ThirdPersonView() {
  // Room for a busy frame up front. The lists are cleared and swapped rather than rebuilt, so they
  // keep this capacity.
  walls_.reserve(256);
  levelKey_.reserve(256);
  wallsSeen_.reserve(256);
  charactersSeen_.reserve(256);
  enemies_.reserve(256);
  effectsShown_.reserve(1024);
  effectsNow_.reserve(1024);
  shotsShown_.reserve(4096);
  shotsNow_.reserve(4096);
  flashes_.reserve(256);
  for (std::vector<WorldRenderer::Instance>& list : frame_.instances) list.reserve(2048);
  frame_.tracers.reserve(4096);
}

void ThirdPersonView::release() {
  // Clearing drops the references but keeps the memory, so no component is held from one pass to
  // the next.
  drivers_.clear();
  boxes_.clear();
  effects_.clear();
  movers_.clear();
  healthPickups_.clear();
  ammoPickups_.clear();
  weaponPickups_.clear();
}

// ---- following the game ----

void ThirdPersonView::readLevel(const engine::Engine& engine) {
  walls_.clear();
  wallsSeen_.clear();
  const engine::Ref<engine::GameObject> ground = engine.findObject("Ground");
  // Without an object called "Ground" there is no level to show, and the drawing passes return at
  // once. levelKey_ stays as it was, so the same level coming back needs no new geometry.
  hasWorld_ = static_cast<bool>(ground);
  if (!ground) return;
  // The ground's id goes first, because the check for a new level below compares the front of the
  // two lists.
  wallsSeen_.push_back(ground->id());
  for (const engine::Ref<kit::BoxCollider>& wall : Gather(engine, boxes_)) {
    // Triggers do not block anything, so neither the camera nor the aim stops at them.
    if (wall->isTrigger) continue;
    const engine::Transform& place = wall->transform();
    const float yaw = YawOf(place);
    // The collider's sideways and forward offsets turn with the wall, while its height offset
    // stays upright.
    const glm::vec3 base = place.position() + place.right() * wall->center.x +
                           glm::vec3(0.0f, wall->center.y, 0.0f) + place.forward() * wall->center.z;
    walls_.push_back({base, wall->size, yaw});
    wallsSeen_.push_back(wall->gameObject().id());
  }
  // Only ids are compared, in the order they were found. walls_ itself is fresh on every call, so
  // the camera and the aim use the current places even when the geometry is kept.
  if (wallsSeen_ == levelKey_) return;
  // Other walls: the static geometry again. Another ground is another
  // level: nothing is carried over, and the camera starts behind the player.
  const bool newLevel = levelKey_.empty() || levelKey_.front() != wallsSeen_.front();
  levelKey_ = wallsSeen_;
  const glm::vec3 scale = ground->transform().localScale();
  renderer_.setLevel(ground->transform().position(), {scale.x, scale.z}, walls_);
  if (!newLevel) return;
  motion_.clear();
  particles_.clear();
  effectsShown_.clear();
  shotsShown_.clear();
  // Makes followScene take its reset branch, so the camera jumps to the player instead of gliding
  // over from the old level.
  hasPlayer_ = false;
}

void ThirdPersonView::follow(const engine::Engine& engine, glm::vec2 canvas) {
  followScene(engine, canvas);
  release();
}

void ThirdPersonView::followScene(const engine::Engine& engine, glm::vec2 canvas) {
  canvas_ = canvas;
  // A canvas height below 1 counts as 1, which avoids a division by zero.
  camera_.setAspect(canvas.x / std::max(canvas.y, 1.0f));
  readLevel(engine);
  const double now = engine.time().time();
  // A panel that holds the level's pause stops the view's clock (the game's
  // own time runs on under it), as does a frame in which no game time passed.
  const bool paused = game::LevelPause::Held();
  // A negative gameTime_ marks the first frame, which has nothing to measure from.
  const float step = gameTime_ < 0.0 || paused ? 0.0f : static_cast<float>(now - gameTime_);
  // Stored during a pause as well, so the paused time is not made up in one leap: if it ran from
  // 10 to 12 under a panel, a frame at 12.02 steps by 0.02.
  gameTime_ = now;
  clock_ += step;
  if (!hasWorld_) {
    hasPlayer_ = false;
    // With hasPlayer_ false and the motions gone, a world that returns starts from a reset camera
    // and characters in a fresh pose.
    motion_.clear();
    return;
  }

  engine::Ref<kit::CharacterDriver> player;
  for (const engine::Ref<kit::CharacterDriver>& driver : Gather(engine, drivers_)) {
    if (driver->isPlayer) {
      player = driver;
      // The first driver marked as the player is the one followed.
      break;
    }
  }
  if (player) {
    const glm::vec3 feet = player->transform().position();
    const float heading = YawOf(player->transform());
    if (!hasPlayer_) {
      camera_.reset(feet, heading);
    } else {
      // The camera eases on the game's own time, as the characters move: a
      // screenshot run draws rarely and a window often, and both see the
      // same camera for the same game.
      camera_.follow(feet, heading, step, walls_);
    }
    // Kept for aimAxes, which measures its direction from these feet.
    player_ = feet;
  }
  // Set after the camera branch above, which needs the previous frame's value to tell a player who
  // has just appeared.
  hasPlayer_ = static_cast<bool>(player);
  moveCharacters(engine, step);
  spawnEffects(engine);
  particles_.update(step);
}

void ThirdPersonView::moveCharacters(const engine::Engine& engine, float seconds) {
  charactersSeen_.clear();
  enemies_.clear();
  for (const engine::Ref<kit::CharacterDriver>& driver : Gather(engine, drivers_)) {
    const engine::ObjectId id = driver->gameObject().id();
    const engine::Ref<kit::CharacterVitality> vitality =
        driver->getComponent<kit::CharacterVitality>();
    const engine::Ref<kit::Firearm> gun = driver->gunInHand();
    // A character without a vitality counts as alive as long as its driver says so, with a health
    // of 0. The shot count belongs to one gun, so the gun's id goes along with it.
    const CharacterMotion::Seen seen{
        driver->transform().position(), driver->isAlive && !(vitality && vitality->isDead),
        gun ? gun->shotsFired() : 0, vitality ? vitality->health : 0.0f,
        gun ? gun->gameObject().id() : engine::ObjectId()};
    if (const auto found = motion_.find(id); found != motion_.end()) {
      found->second.update(seen, seconds);
    } else {
      // A character seen for the first time starts from what is seen now, with no update, as there
      // is no earlier frame to compare with.
      motion_.emplace(id, CharacterMotion(seen));
    }
    charactersSeen_.push_back(id);
    if (!driver->isPlayer && seen.alive) {
      // Without a sphere collider the body keeps its default radius and height.
      Body body{seen.position};
      if (const auto collider = driver->getComponent<kit::SphereCollider>()) {
        body.radius = collider->radius;
        body.height = collider->height;
      }
      enemies_.push_back(body);
    }
  }
  // A character gone from the scenes takes its motion with it.
  std::sort(charactersSeen_.begin(), charactersSeen_.end());
  std::erase_if(motion_,
                [&](const auto& entry) { return !Contains(charactersSeen_, entry.first); });
}

void ThirdPersonView::spawnEffects(const engine::Engine& engine) {
  // A small scatter of the view's own: the game's random numbers stay the game's.
  const auto random = [this] {
    // A linear congruential step. The low bits of such a sequence repeat soonest, so 8 are
    // dropped; the 24 left fit a float exactly, and dividing by 2^24 gives 0 up to, but not
    // including, 1.
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
  };
  const auto scatter = [&](float speed) {
    // Sideways from −1 to 1 and upwards from −0.2 to 1.2, so most pieces fly up. The speed scales
    // each axis, not the length of the whole vector.
    return glm::vec3(random() * 2.0f - 1.0f, random() * 1.4f - 0.2f, random() * 2.0f - 1.0f) *
           speed;
  };

  effectsNow_.clear();
  flashes_.clear();
  for (const engine::Ref<engine::AutoHide>& effect : Gather(engine, effects_)) {
    const std::string& name = effect->gameObject().name();
    const auto burst = std::find_if(kBursts.begin(), kBursts.end(),
                                    [&](const EffectBurst& b) { return name.starts_with(b.name); });
    if (burst == kBursts.end()) continue;
    const engine::ObjectId id = effect->gameObject().id();
    const glm::vec3 at = effect->transform().position();
    // Noted on every frame it is shown, not just the first, or it would burst again on the next.
    // An effect hidden for a frame and shown again does burst anew.
    effectsNow_.push_back(id);
    if (burst->light > 0.0f) {
      // The light lasts as long as the effect is shown, while the particles below are thrown once.
      // A MuzzleFlash gives (1.6, 1.36, 0.72).
      flashes_.push_back({at, glm::vec3(burst->color) * burst->light, 5.0f});
    }
    if (Contains(effectsShown_, id)) continue;
    for (int i = 0; i < burst->count; ++i) {
      // Lives vary from 60 to 100 % of the table's value, so a burst does not vanish all at once:
      // 0.054 to 0.09 s for a MuzzleFlash.
      particles_.emit(at, scatter(burst->speed), burst->color, burst->size,
                      burst->life * (0.6f + 0.4f * random()), burst->gravity);
    }
  }
  std::sort(effectsNow_.begin(), effectsNow_.end());
  // This frame's ids become the ones to compare with next time, and the old list's memory is
  // reused.
  std::swap(effectsShown_, effectsNow_);

  // A projectile gone since the last frame struck something: sparks there.
  shotsNow_.clear();
  for (const engine::Ref<kit::ProjectileMover>& shot : Gather(engine, movers_)) {
    // The position is stored too, because a shot that is gone can no longer be asked where it was.
    shotsNow_.emplace_back(shot->gameObject().id(), shot->transform().position());
  }
  std::sort(shotsNow_.begin(), shotsNow_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, at] : shotsShown_) {
    const bool flying =
        std::binary_search(shotsNow_.begin(), shotsNow_.end(), std::make_pair(id, glm::vec3(0.0f)),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
    if (flying) continue;
    for (int i = 0; i < 8; ++i) {
      // The sparks appear where the shot was last seen, one frame before it vanished.
      particles_.emit(at, scatter(4.0f), {1.0f, 0.8f, 0.4f, 1.0f}, 0.07f, 0.2f + 0.1f * random(),
                      9.0f);
    }
  }
  std::swap(shotsShown_, shotsNow_);
}

// ---- drawing ----

void ThirdPersonView::addCharacters(const engine::Engine& engine) {
  std::vector<WorldRenderer::Instance>& cubes = frame_.of(Mesh::Cube);
  for (const engine::Ref<kit::CharacterDriver>& driver : Gather(engine, drivers_)) {
    const auto found = motion_.find(driver->gameObject().id());
    // A character that appeared after the last follow has no motion yet, and is not drawn until
    // the next one.
    if (found == motion_.end()) continue;
    const CharacterMotion& motion = found->second;
    const engine::Transform& place = driver->transform();
    float scale = 1.0f;
    if (const auto collider = driver->getComponent<kit::SphereCollider>()) {
      // The parts are laid out for a body 1.9 high. A collider 1.9 high gives 1, and one 3.8 high
      // would give 2 but stops at 1.6.
      scale = std::clamp(collider->height / 1.9f, 0.6f, 1.6f);
    }
    // Read from the bottom up, as the steps act on a part: scale, bob, lean, tip over, lift, turn
    // to the heading, move into place. Changing the order would, for example, tip every body along
    // the same world axis whichever way it faces.
    glm::mat4 root = glm::translate(glm::mat4(1.0f), place.position());
    root = glm::rotate(root, YawOf(place), glm::vec3(0, 1, 0));
    root = glm::translate(root, glm::vec3(0.0f, motion.fall() * 0.2f, 0.0f));
    // A fall of 1 turns the body a quarter back, head away from its heading. The lift of 0.2 above
    // then keeps the back of the torso, 0.17 behind the middle, off the ground at scale 1.
    root = glm::rotate(root, -motion.fall() * kHalfPi, glm::vec3(1, 0, 0));
    root = glm::rotate(root, motion.lean(), glm::vec3(1, 0, 0));
    root = glm::translate(root, glm::vec3(0.0f, motion.bob(), 0.0f));
    root = glm::scale(root, glm::vec3(scale));

    const bool fallen = motion.fall() > 0.0f;
    const glm::vec4 body =
        driver->isPlayer ? glm::vec4(0.22f, 0.5f, 1.0f, 1.0f) : glm::vec4(0.9f, 0.26f, 0.2f, 1.0f);
    const glm::vec4 sleeve = body * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    const glm::vec4 legs(0.2f, 0.21f, 0.26f, 1.0f);
    const glm::vec4 skin(0.84f, 0.67f, 0.52f, 1.0f);
    const float flash = motion.flash() * 0.85f;
    // The legs slide in opposite directions by up to 0.22 at a walk of 1, and stand together at 0.
    const float swing = std::sin(motion.stride()) * 0.22f * motion.walk();
    AddPart(cubes, root, {-0.15f, 0.42f, swing}, {0.2f, 0.84f, 0.24f}, legs, flash);
    AddPart(cubes, root, {0.15f, 0.42f, -swing}, {0.2f, 0.84f, 0.24f}, legs, flash);
    AddPart(cubes, root, {0.0f, 1.17f, 0.0f}, {0.58f, 0.66f, 0.34f}, body, flash);
    AddPart(cubes, root, {0.0f, 1.68f, 0.02f}, {0.32f, 0.32f, 0.32f}, skin, flash);
    AddPart(cubes, root, {-0.38f, 1.15f, swing * 0.5f}, {0.15f, 0.6f, 0.16f}, sleeve, flash);
    AddPart(cubes, root, {0.24f, 1.3f, 0.26f}, {0.15f, 0.15f, 0.5f}, sleeve, flash);
    if (!fallen && driver->gunInHand()) {
      // The gun kicks back and up with each shot.
      const float kick = motion.recoil();
      // Built on the root, so the gun shares the body's bob, lean and size. A recoil of 1 moves it
      // back by 0.12 and tips it up by 0.3 radians.
      glm::mat4 gun = glm::translate(root, glm::vec3(0.24f, 1.37f, 0.6f - kick * 0.12f));
      gun = glm::rotate(gun, -kick * 0.3f, glm::vec3(1, 0, 0));
      AddPart(cubes, gun, glm::vec3(0.0f), {0.09f, 0.13f, 0.52f}, {0.14f, 0.14f, 0.16f, 1.0f},
              0.0f);
    }
  }
}

void ThirdPersonView::addPickups(const engine::Engine& engine) {
  const float t = static_cast<float>(clock_);
  // Each pickup floats and turns, a little out of step with the others.
  const auto placed = [&](const engine::Component& pickup) {
    const glm::vec3 at = pickup.transform().position();
    // Taken from the place, so a pickup that stays put keeps its phase from frame to frame. At x 2
    // and z 0 it runs 1.4 radians ahead of one at the origin.
    const float phase = at.x * 0.7f + at.z * 0.3f;
    glm::mat4 m = glm::translate(
        glm::mat4(1.0f), at + glm::vec3(0.0f, 0.75f + 0.12f * std::sin(t * 2.2f + phase), 0.0f));
    return glm::rotate(m, t * 1.6f + phase, glm::vec3(0, 1, 0));
  };
  std::vector<WorldRenderer::Instance>& cubes = frame_.of(Mesh::Cube);
  // The glow goes in the second number; the first is the flash that AddPart sets for characters.
  const glm::vec4 glow(0.0f, 0.45f, 0.0f, 0.0f);
  for (const auto& pickup : Gather(engine, healthPickups_)) {
    const glm::mat4 m = placed(*pickup);
    const glm::vec4 red(0.95f, 0.18f, 0.2f, 1.0f);
    cubes.push_back({glm::scale(m, {0.55f, 0.17f, 0.17f}), red, glow});
    cubes.push_back({glm::scale(m, {0.17f, 0.55f, 0.17f}), red, glow});
  }
  for (const auto& pickup : Gather(engine, ammoPickups_)) {
    const glm::mat4 m = placed(*pickup);
    cubes.push_back({glm::scale(m, {0.5f, 0.34f, 0.32f}), {0.42f, 0.4f, 0.2f, 1.0f}, glow});
    cubes.push_back({glm::scale(m, {0.52f, 0.09f, 0.34f}), {0.98f, 0.8f, 0.2f, 1.0f}, glow});
  }
  for (const auto& pickup : Gather(engine, weaponPickups_)) {
    frame_.of(Mesh::Gem).push_back({glm::scale(placed(*pickup), {0.6f, 0.8f, 0.6f}),
                                    {0.35f, 0.9f, 1.0f, 1.0f},
                                    {0.0f, 0.7f, 0.0f, 0.0f}});
  }
}

void ThirdPersonView::addShots(const engine::Engine& engine) {
  for (const engine::Ref<kit::ProjectileMover>& shot : Gather(engine, movers_)) {
    const glm::vec3 head = shot->transform().position();
    glm::vec3 along = shot->direction;
    // A direction of no length cannot be normalized and would put invalid numbers into the
    // picture.
    if (glm::length(along) < 1e-5f) continue;
    along = glm::normalize(along);
    // The tail grows with the distance flown, so a new shot does not trail far behind its start: 1
    // unit after 1 unit of flight, and never more than 1.8.
    const float length = std::clamp(shot->travelled, 0.3f, 1.8f);
    frame_.tracers.push_back(
        {head, head - along * length, TracerColor(shot->gameObject().name()), 0.12f});
  }
}

void ThirdPersonView::drawGl(const engine::Engine& engine, glm::ivec2 pixels) {
  if (!hasWorld_) return;
  drawScene(engine, pixels);
  release();
}

void ThirdPersonView::drawScene(const engine::Engine& engine, glm::ivec2 pixels) {
  frame_.clear();
  frame_.view = camera_.view();
  frame_.projection = camera_.projection();
  frame_.eye = camera_.eye();
  frame_.focus = camera_.pivot();
  addCharacters(engine);
  addPickups(engine);
  addShots(engine);
  // The muzzle flashes nearest the player light the scene.
  const glm::vec3 focus = frame_.focus;
  // Sorted so that the limit below leaves out the farthest flashes.
  std::sort(flashes_.begin(), flashes_.end(), [&](const auto& a, const auto& b) {
    return glm::distance(a.position, focus) < glm::distance(b.position, focus);
  });
  for (const WorldRenderer::PointLight& light : flashes_) {
    if (frame_.lightCount == WorldRenderer::kMostLights) break;
    frame_.lights[frame_.lightCount++] = light;
  }
  // Only a pointer to the view's own particles, not a copy.
  frame_.particles = &particles_;
  renderer_.draw(frame_, pixels);
}

void ThirdPersonView::drawCanvas(const engine::Engine& engine, SpritePainter& painter,
                                 const ReferenceViewport& viewport) const {
  if (!hasWorld_) return;
  const float scale = viewport.scale();
  for (const engine::Ref<kit::CharacterDriver>& driver : Gather(engine, drivers_)) {
    if (driver->isPlayer || !driver->isAlive) continue;
    const engine::Ref<kit::CharacterVitality> vitality =
        driver->getComponent<kit::CharacterVitality>();
    // A maximum health of 0 or less would spoil the division below.
    if (!vitality || vitality->isDead || vitality->maxHealth <= 0.0f) continue;
    const glm::vec3 over = driver->transform().position() + glm::vec3(0.0f, kBarHeight, 0.0f);
    const std::optional<glm::vec2> at = toReference(over);
    // Enemies ahead of the camera but beside the picture still get a point, so the edges are
    // checked as well.
    if (!at || at->x < 0.0f || at->y < 0.0f || at->x > canvas_.x || at->y > canvas_.y) continue;
    // Nearer enemies get wider bars.
    const float distance = glm::distance(over, camera_.eye());
    // In reference units: 104 at a distance of 5, held at 120 close up and at 36 far away, so that
    // distant bars stay readable.
    const float width = std::clamp(520.0f / std::max(distance, 1.0f), 36.0f, 120.0f);
    const float share = std::clamp(vitality->health / vitality->maxHealth, 0.0f, 1.0f);
    // Moved left by half the width, which centres the bar over the head.
    const glm::vec2 corner = viewport.toOutput(*at - glm::vec2(width * 0.5f, 0.0f));
    const SDL_FRect track{corner.x, corner.y, width * scale, 9.0f * scale};
    painter.fillRect(track, {20, 20, 20, 200});
    painter.fillRect({track.x, track.y, track.w * share, track.h}, {240, 80, 60, 255});
  }
  // The one list gathered in this pass, so it is emptied here and not through release.
  drivers_.clear();
  if (!hasPlayer_) return;
  // The crosshair in the middle, where the desktop aims.
  const glm::vec2 middle = viewport.toOutput(viewport.middle());
  const float arm = 12.0f * scale;
  const float gap = 6.0f * scale;
  // At least 2 output pixels, so the cross stays visible in a small window: at a scale of 0.5 it
  // would be 1.5.
  const float thick = std::max(2.0f, 3.0f * scale);
  const SDL_Color white{245, 245, 245, 230};
  painter.fillRect({middle.x - gap - arm, middle.y - thick * 0.5f, arm, thick}, white);
  painter.fillRect({middle.x + gap, middle.y - thick * 0.5f, arm, thick}, white);
  painter.fillRect({middle.x - thick * 0.5f, middle.y - gap - arm, thick, arm}, white);
  painter.fillRect({middle.x - thick * 0.5f, middle.y + gap, thick, arm}, white);
}

// ---- the picture and the controls ----

std::optional<glm::vec2> ThirdPersonView::toReference(const glm::vec3& world) const {
  const std::optional<glm::vec2> picture = camera_.toPicture(world);
  if (!picture) return std::nullopt;
  // Scaled by the canvas size given to the last follow.
  return *picture * canvas_;
}

glm::vec2 ThirdPersonView::moveAxes(glm::vec2 keys) const {
  const glm::vec2 move = camera_.groundRight() * keys.x + camera_.groundForward() * keys.y;
  // Two keys at once would give a length of 1.41 and a faster walk, so it is cut to 1. Shorter
  // inputs keep their length.
  const float length = glm::length(move);
  return length > 1.0f ? move / length : move;
}

std::optional<glm::vec2> ThirdPersonView::aimAxes(glm::vec2 pointer) const {
  if (!hasPlayer_) return std::nullopt;
  const ThirdPersonCamera::Ray ray = camera_.rayThrough(pointer / canvas_);
  constexpr float kFarthest = 80.0f;
  // The ray is shortened step by step by the gun's plane, the walls and the enemies, so the
  // nearest of them is the target. A ray that meets none of them ends 80 units out.
  float reach = kFarthest;
  // The height the player's gun fires at.
  const float gunHeight = player_.y + 1.3f;
  if (ray.direction.y < -1e-4f) {
    // The point where the ray sinks to the gun's height: from 3.3 down to 1.3 with a slope of
    // −0.25 it takes 8 units. Aiming there, not at the ground behind it, lines the shot up with
    // the pointer.
    const float t = (gunHeight - ray.origin.y) / ray.direction.y;
    if (t > 0.0f) reach = std::min(reach, t);
  }
  if (const std::optional<float> wall = ThirdPersonCamera::hitBoxes(ray, walls_, reach)) {
    reach = std::min(reach, *wall);
  }
  for (const Body& enemy : enemies_) {
    // The ray against the enemy's upright cylinder.
    const glm::vec2 from(ray.origin.x - enemy.position.x, ray.origin.z - enemy.position.z);
    const glm::vec2 d(ray.direction.x, ray.direction.z);
    // Seen from above the cylinder is a circle, which leaves a quadratic in t. d is shorter than 1
    // on a tilted ray, so a is kept, and t stays a distance along the full ray.
    const float a = glm::dot(d, d);
    const float b = 2.0f * glm::dot(from, d);
    const float c = glm::dot(from, from) - enemy.radius * enemy.radius;
    const float disc = b * b - 4.0f * a * c;
    // A ray that is almost vertical has no direction on the ground, and a negative value means it
    // passes the circle by.
    if (a < 1e-8f || disc < 0.0f) continue;
    // The smaller root is the near side: an enemy 10 ahead with a radius of 0.5 is met at 9.5 by a
    // level ray.
    const float t = (-b - std::sqrt(disc)) / (2.0f * a);
    const float y = ray.origin.y + ray.direction.y * t - enemy.position.y;
    // The height is checked where the ray enters the side. Each hit shortens reach, so a later
    // enemy counts only if it is nearer.
    if (t > 0.0f && t < reach && y >= 0.0f && y <= enemy.height) reach = t;
  }
  const glm::vec3 target = ray.origin + ray.direction * reach;
  glm::vec2 aim(target.x - player_.x, target.z - player_.z);
  // A target almost on top of the player gives a jumpy direction, or none to normalize, so the
  // camera's forward is used instead.
  if (glm::length(aim) < 0.5f) aim = camera_.groundForward();
  return glm::normalize(aim);
}

}  // namespace client
