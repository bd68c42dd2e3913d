// The level file reader on any text: it either refuses the text with a
// JsonError naming the source (nothing else escapes), or gives a layout
// whose every number lies in the range the level format documents, whose
// every position lies inside its arena, and which builds into a level scene
// that runs its first frames, physics included, without a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/content/LevelContent.h"
#include "game/content/LevelFile.h"
#include "level/LevelHooks.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonValue.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/PhysicsWorld.h"

namespace {

using game::LevelLayout;

constexpr std::string_view kSource = "level03.json";
// Frames each accepted level runs: enough for the enemies to see the
// player, fire and the physics to resolve what they hit.
constexpr int kFrames = 20;

[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "level_file: %s: %s\n", what, detail.substr(0, 400).c_str());
  std::abort();
}

// The ranges as docs/levels.md states them, written out again here so that
// a slip in the reader's own table shows.
void Within(const char* name, double value, double least, double most) {
  if (!std::isfinite(value) || value < least || value > most) {
    Fault("a number outside its documented range",
          std::string(name) + " = " + std::to_string(value));
  }
}

void Inside(const char* name, const glm::vec3& position, float half) {
  if (!(std::abs(position.x) < half && std::abs(position.z) < half && position.y >= 0.0f &&
        position.y <= half)) {
    Fault("a position outside the arena", name);
  }
}

void CheckLayout(const LevelLayout& layout) {
  Within("threeStarsTime", layout.threeStarsTime, 1, 3600);
  Within("twoStarsTime", layout.twoStarsTime, 1, 3600);
  if (!(layout.threeStarsTime < layout.twoStarsTime)) Fault("star times", "not in order");
  const float half = layout.arenaHalfSize;
  Within("arenaHalfSize", half, 5, 500);
  Inside("playerStart", layout.playerStart, half);
  Within("pistolAmmo", layout.pistolAmmo, 0, 10'000);
  Within("rifleAmmo", layout.rifleAmmo, 0, 10'000);
  if (layout.enemies.empty() || layout.enemies.size() > 100) Fault("enemies", "count");
  if (layout.pickups.size() > 100) Fault("pickups", "count");
  if (layout.walls.size() > 100) Fault("walls", "count");
  for (const LevelLayout::Enemy& enemy : layout.enemies) {
    Inside("enemy", enemy.position, half);
    Within("health", enemy.health, 1, 100'000);
    Within("moveSpeed", enemy.moveSpeed, 0, 50);
    Within("gun.damage", enemy.gun.damage, 0, 10'000);
    Within("gun.fireRate", enemy.gun.fireRate, 0.1, 50);
    Within("gun.range", enemy.gun.range, 1, 1000);
    Within("gun.clipSize", enemy.gun.clipSize, 1, 1000);
    Within("gun.spreadDegrees", enemy.gun.spreadDegrees, 0, 90);
    Within("gun.reloadSeconds", enemy.gun.reloadSeconds, 0, 60);
    Within("brain.sightRange", enemy.brain.sightRange, 0, 1000);
    Within("brain.attackRange", enemy.brain.attackRange, 0, 1000);
    Within("brain.preferredDistance", enemy.brain.preferredDistance, 0, 1000);
    Within("brain.aimErrorDegrees", enemy.brain.aimErrorDegrees, 0, 90);
    Within("brain.burstSeconds", enemy.brain.burstSeconds, 0.05, 60);
    Within("brain.pauseSeconds", enemy.brain.pauseSeconds, 0, 60);
  }
  for (const LevelLayout::Pickup& pickup : layout.pickups) {
    Inside("pickup", pickup.position, half);
    Within("amount", pickup.amount, 0, 10'000);
  }
  for (const LevelLayout::Wall& wall : layout.walls) {
    Inside("wall", wall.center, half);
    for (int i = 0; i < 3; ++i) Within("wall size", wall.size[i], 0.1, half * 2);
  }
  const LevelLayout::PoolAmounts& p = layout.pools;
  const int pools[] = {p.bullet,      p.footSteps,    p.landing,     p.hit,         p.dead,
                       p.jump,        p.shell,        p.effect,      p.bloodEffect, p.arrowBullet,
                       p.heavyBullet, p.energyBullet, p.laserBullet, p.voidBullet};
  int total = 0;
  for (const int amount : pools) {
    Within("pool", amount, 0, 500);
    total += amount;
  }
  Within("every pool together", total, 0, 2000);
  Within("radar.distance", layout.radar.distance, 0, 10'000);
  Within("radar.arrowsSize", layout.radar.arrowsSize, 0.1, 10);
  Within("radar.bufferSeconds", layout.radar.bufferSeconds, 0, 60);
}

void BuildAndRun(const LevelLayout& layout) {
  engine::Engine host;
  kit::CombatHooks::install(std::make_shared<game::LevelHooks>());
  kit::PhysicsWorld::install(host);
  game::LevelContent::Build(host, layout);
  for (int frame = 0; frame < kFrames; ++frame) host.tick();
  kit::CombatHooks::install(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LevelLayout layout;
  try {
    layout = game::LevelFile::Parse(text, std::string(kSource));
  } catch (const engine::JsonError& error) {
    const std::string message = error.what();
    if (!message.starts_with(std::string(kSource) + ": ")) {
      Fault("error without the source", message);
    }
    return 0;
  }
  CheckLayout(layout);
  BuildAndRun(layout);
  return 0;
}
