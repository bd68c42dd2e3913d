#include "game/content/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <glm/vec3.hpp>

#include "game/content/LevelContent.h"
#include "platform/engine/EnumNames.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"
#include "platform/json/JsonValue.h"

namespace game {

namespace {

using engine::JsonValue;

// The range of every number a level may hold. Each keeps the game playable
// and its memory small: no value can overflow the float or int it becomes,
// put a body where the physics cannot follow it, or make a level so long,
// so tough or so full that it cannot be finished or loaded.
struct Range {
  double least;
  double most;
};

// The radar's widest range in metres, far beyond any arena.
constexpr int kWidestRadar = 10'000;
constexpr Range kStarSeconds{1, 3600};  // an hour is the longest star time
constexpr Range kArenaHalfSize{5, 500};
constexpr Range kAmmo{0, 10'000};
constexpr Range kHealth{1, 100'000};
constexpr Range kMoveSpeed{0, 50};
constexpr Range kDamage{0, 10'000};
constexpr Range kFireRate{0.1, 50};
constexpr Range kGunRange{1, 1000};
constexpr Range kClipSize{1, 1000};
constexpr Range kAngleDegrees{0, 90};
constexpr Range kReloadSeconds{0, 60};
constexpr Range kSightDistance{0, 1000};
constexpr Range kBurstSeconds{0.05, 60};
constexpr Range kPauseSeconds{0, 60};
constexpr Range kPickupAmount{0, 10'000};
constexpr Range kArrowsSize{0.1, 10};
constexpr Range kBufferSeconds{0, 60};
constexpr Range kPoolAmount{0, 500};
// Wall sides: at least this thin, at most the arena's width.
constexpr double kThinnestWall = 0.1;
constexpr std::size_t kMostEnemies = 100;
constexpr std::size_t kMostPickups = 100;
constexpr std::size_t kMostWalls = 100;
// Every pool's copies together (the shot sounds add as many again).
constexpr int kMostPoolObjects = 2000;
// A level file is a few kilobytes; anything near this is no level.
constexpr std::uintmax_t kLargestFile = 1 << 20;
// No coordinate of any position reaches this; the arena check follows.
constexpr double kLargestCoordinate = 1'000'000;

std::string Shown(double value) {
  return engine::toText(value);
}

std::string ShownVec(const glm::dvec3& value) {
  return "[" + Shown(value.x) + ", " + Shown(value.y) + ", " + Shown(value.z) + "]";
}

// Reads the members of one level file; every failure names the file and the
// member's path.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(std::string_view path, std::string_view problem) const {
    throw engine::JsonError(source_ + ": " + (path.empty() ? "the document" : std::string(path)) +
                            ": " + std::string(problem));
  }

  static std::string PathOf(const JsonValue& object, std::string_view key) {
    // A key may be the file's own (an unknown member).
    const std::string name = engine::OutsideText::ForLog(key, JsonValue::kExcerptLength);
    return object.path().empty() ? name : object.path() + "." + name;
  }

  // Refuses any member of `object` not named in `allowed`.
  void Only(const JsonValue& object, std::initializer_list<std::string_view> allowed) const {
    Only(object, std::span<const std::string_view>(allowed.begin(), allowed.size()));
  }
  void Only(const JsonValue& object, std::span<const std::string_view> allowed) const {
    for (const std::string& key : object.keys()) {
      bool known = false;
      for (std::string_view name : allowed) known = known || name == key;
      if (known) continue;
      std::string names;
      for (std::string_view name : allowed)
        names += (names.empty() ? "" : ", ") + std::string(name);
      Fail(PathOf(object, key), "unknown member (known here: " + names + ")");
    }
  }

  JsonValue Required(const JsonValue& object, std::string_view key) const {
    if (!object.has(key)) Fail(PathOf(object, key), "missing; a level cannot do without it");
    return object.member(key);
  }

  // The elements of an array member, each with its own path ("enemies[2]").
  std::vector<JsonValue> Elements(const JsonValue& array) const {
    if (!array.isArray()) Fail(array.path(), "expected an array [...]");
    return array.elements();
  }

  // Three numbers, each checked finite as a double before it becomes a
  // float (a value beyond a float is no position either).
  glm::vec3 Vec3(const JsonValue& value) const {
    const std::string expected = "expected three numbers [x, y, z]";
    if (!value.isArray()) Fail(value.path(), expected);
    const std::vector<JsonValue> parts = Elements(value);
    if (parts.size() != 3) Fail(value.path(), expected);
    glm::dvec3 read;
    for (int i = 0; i < 3; ++i) {
      if (!parts[i].isNumber()) Fail(value.path(), expected);
      read[i] = parts[i].asNumber();
    }
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z) ||
        std::abs(read.x) > kLargestCoordinate || std::abs(read.y) > kLargestCoordinate ||
        std::abs(read.z) > kLargestCoordinate) {
      Fail(value.path(), "every number must lie within ±" + Shown(kLargestCoordinate) + ", got " +
                             ShownVec(read));
    }
    return glm::vec3(read);
  }

  // A number member, `fallback` when absent, within `range`.
  float Number(const JsonValue& object, std::string_view key, float fallback, Range range) const {
    const double value = object.number(key, fallback);
    const auto converted = static_cast<float>(std::clamp(value, range.least, range.most));
    if (!(value >= range.least && value <= range.most) || !std::isfinite(converted)) {
      Fail(PathOf(object, key), "must be a number " + Shown(range.least) + " ... " +
                                    Shown(range.most) + ", got " + Shown(value));
    }
    return converted;
  }

  // A whole number member, `fallback` when absent, within `range`.
  int Count(const JsonValue& object, std::string_view key, int fallback, Range range) const {
    return WholeWithin(object, key, fallback, static_cast<int>(range.least),
                       static_cast<int>(range.most));
  }

  // A whole number member, `fallback` when absent, from `minimum` to `maximum`.
  int WholeWithin(const JsonValue& object, std::string_view key, int fallback, int minimum,
                  int maximum) const {
    const std::int64_t value = object.integer(key, fallback);
    if (value < minimum || value > maximum) {
      Fail(PathOf(object, key), "must be a whole number " + std::to_string(minimum) + " ... " +
                                    std::to_string(maximum) + ", got " + std::to_string(value));
    }
    return static_cast<int>(value);
  }

  // The value of `E` whose name (from the enumeration's own table) `value`
  // spells exactly; `refused` is no answer a level file may give.
  template <typename E>
  E Named(const JsonValue& value, std::optional<E> refused = std::nullopt) const {
    const std::string text = value.asString();
    std::string list;
    for (const engine::EnumName<E>& entry : engine::namesOf<E>()) {
      if (entry.value == refused) continue;
      if (entry.name == text) return entry.value;
      list += (list.empty() ? "\"" : ", \"") + std::string(entry.name) + "\"";
    }
    Fail(value.path(), "\"" + engine::OutsideText::ForLog(text, JsonValue::kExcerptLength) +
                           "\" is none of " + list);
  }

  // A position inside the arena: x and z strictly within ± `half` (the
  // walls stand at ± `half`), the height from the ground (0) up to `half`.
  void Inside(const JsonValue& value, const glm::vec3& position, float half) const {
    if (std::abs(position.x) >= half || std::abs(position.z) >= half || position.y < 0.0f ||
        position.y > half) {
      Fail(value.path(), "lies outside the arena (x and z within ±" + Shown(half) + ", y 0 ... " +
                             Shown(half) + "), got " + ShownVec(glm::dvec3(position)));
    }
  }

  // At most `most` elements of an array member.
  std::vector<JsonValue> AtMost(const JsonValue& array, std::size_t most) const {
    const std::vector<JsonValue> elements = Elements(array);
    if (elements.size() > most) {
      Fail(array.path(), "a level holds at most " + std::to_string(most) + ", got " +
                             std::to_string(elements.size()));
    }
    return elements;
  }

 private:
  std::string source_;
};

Levels ReadLevel(const Reader& reader, const JsonValue& value) {
  if (value.isNumber()) {
    const double number = value.asNumber();
    if (number != std::floor(number) || number < 1 || number > static_cast<double>(kLevelCount)) {
      reader.Fail(value.path(), "expected a level number 1 ... " + std::to_string(kLevelCount) +
                                    ", got " + Shown(number));
    }
    return kAllLevels[static_cast<std::size_t>(number) - 1];
  }
  const std::optional<Levels> level = ParseLevel(value.asString());
  if (!level || *level == Levels::None) {
    reader.Fail(value.path(),
                "expected \"" + LevelName(kAllLevels.front()) + "\" ... \"" +
                    LevelName(kAllLevels.back()) + "\", got \"" +
                    engine::OutsideText::ForLog(value.asString(), JsonValue::kExcerptLength) +
                    "\"");
  }
  return *level;
}

// An enemy's members on top of `base` (the level's enemy defaults).
LevelLayout::Enemy ReadEnemy(const Reader& reader, const JsonValue& object,
                             const LevelLayout::Enemy& base, bool placed, float half) {
  if (placed) {
    reader.Only(object, {"position", "health", "moveSpeed", "gun", "brain"});
  } else {
    reader.Only(object, {"health", "moveSpeed", "gun", "brain"});
  }
  LevelLayout::Enemy enemy = base;
  if (placed) {
    const JsonValue position = reader.Required(object, "position");
    enemy.position = reader.Vec3(position);
    reader.Inside(position, enemy.position, half);
  }
  enemy.health = reader.Number(object, "health", base.health, kHealth);
  enemy.moveSpeed = reader.Number(object, "moveSpeed", base.moveSpeed, kMoveSpeed);
  if (object.has("gun")) {
    const JsonValue gun = object.member("gun");
    reader.Only(gun, {"damage", "fireRate", "range", "clipSize", "spreadDegrees", "reloadSeconds"});
    LevelLayout::EnemyGun& g = enemy.gun;
    g.damage = reader.Number(gun, "damage", g.damage, kDamage);
    g.fireRate = reader.Number(gun, "fireRate", g.fireRate, kFireRate);
    g.range = reader.Number(gun, "range", g.range, kGunRange);
    g.clipSize = reader.Count(gun, "clipSize", g.clipSize, kClipSize);
    g.spreadDegrees = reader.Number(gun, "spreadDegrees", g.spreadDegrees, kAngleDegrees);
    g.reloadSeconds = reader.Number(gun, "reloadSeconds", g.reloadSeconds, kReloadSeconds);
  }
  if (object.has("brain")) {
    const JsonValue brain = object.member("brain");
    reader.Only(brain, {"sightRange", "attackRange", "preferredDistance", "aimErrorDegrees",
                        "burstSeconds", "pauseSeconds"});
    LevelLayout::EnemyBrain& b = enemy.brain;
    b.sightRange = reader.Number(brain, "sightRange", b.sightRange, kSightDistance);
    b.attackRange = reader.Number(brain, "attackRange", b.attackRange, kSightDistance);
    b.preferredDistance =
        reader.Number(brain, "preferredDistance", b.preferredDistance, kSightDistance);
    b.aimErrorDegrees = reader.Number(brain, "aimErrorDegrees", b.aimErrorDegrees, kAngleDegrees);
    b.burstSeconds = reader.Number(brain, "burstSeconds", b.burstSeconds, kBurstSeconds);
    b.pauseSeconds = reader.Number(brain, "pauseSeconds", b.pauseSeconds, kPauseSeconds);
  }
  return enemy;
}

LevelLayout::Pickup ReadPickup(const Reader& reader, const JsonValue& object, float half) {
  using Kind = LevelLayout::PickupKind;
  reader.Only(object, {"kind", "position", "amount", "ammoFor", "weapon"});
  LevelLayout::Pickup pickup;
  pickup.kind = reader.Named<Kind>(reader.Required(object, "kind"));
  const JsonValue position = reader.Required(object, "position");
  pickup.position = reader.Vec3(position);
  reader.Inside(position, pickup.position, half);
  const auto only = [&](std::string_view key, Kind kind) {
    if (object.has(key) && pickup.kind != kind) {
      reader.Fail(Reader::PathOf(object, key),
                  "only \"" + std::string(engine::nameOf(kind)) + "\" pickups have this member");
    }
  };
  only("ammoFor", Kind::Ammo);
  only("weapon", Kind::Weapon);
  switch (pickup.kind) {
    case Kind::Health:
    case Kind::Ammo:
      reader.Required(object, "amount");
      pickup.amount = reader.Count(object, "amount", 0, kPickupAmount);
      break;
    case Kind::Weapon:
      if (object.has("amount")) {
        reader.Fail(Reader::PathOf(object, "amount"),
                    "a \"" + std::string(engine::nameOf(Kind::Weapon)) + "\" pickup has no amount");
      }
      break;
  }
  if (object.has("ammoFor")) {
    pickup.ammoFor = reader.Named<WeaponType>(object.member("ammoFor"));
  }
  if (pickup.kind == Kind::Weapon) {
    // "None" is no weapon a pickup can hold.
    pickup.weapon =
        reader.Named<WeaponPickupType>(reader.Required(object, "weapon"), WeaponPickupType::None);
  }
  return pickup;
}

void ReadPools(const Reader& reader, const JsonValue& pools, LevelLayout::PoolAmounts& p) {
  using Amounts = LevelLayout::PoolAmounts;
  std::vector<std::string_view> names;
  for (const Amounts::Member& member : Amounts::kMembers) names.push_back(member.name);
  reader.Only(pools, names);
  int total = 0;
  for (const Amounts::Member& member : Amounts::kMembers) {
    p.*member.amount = reader.Count(pools, member.name, p.*member.amount, kPoolAmount);
    total += p.*member.amount;
  }
  if (total > kMostPoolObjects) {
    reader.Fail(pools.path(), "every pool together makes at most " +
                                  std::to_string(kMostPoolObjects) + " copies, got " +
                                  std::to_string(total));
  }
}

void ReadRadar(const Reader& reader, const JsonValue& radar, LevelLayout::Radar& r) {
  reader.Only(radar, {"distance", "mapRotation", "shouldEdge", "arrowsSize", "bufferSeconds"});
  r.distance = reader.WholeWithin(radar, "distance", r.distance, 0, kWidestRadar);
  r.mapRotation = radar.boolean("mapRotation", r.mapRotation);
  r.shouldEdge = radar.boolean("shouldEdge", r.shouldEdge);
  r.arrowsSize = reader.Number(radar, "arrowsSize", r.arrowsSize, kArrowsSize);
  r.bufferSeconds = reader.Number(radar, "bufferSeconds", r.bufferSeconds, kBufferSeconds);
}

// A level is won by killing every enemy, and it is made to be fought from
// the player's start (the star times come from a bot that holds it): an
// enemy that sees the player there walks up to its preferred distance, one
// that does not see it, or cannot move, stays where it stands. An enemy
// whose resting place lies beyond the reach of the player's own guns can
// never be hit from the start and the level never ends; it is refused with
// the member to change. (An enemy whose own shots never reach the player
// only makes the level easy, and is left alone.)
void RefuseUnreachable(const Reader& reader, const LevelLayout& layout) {
  const float reach = std::max(LevelContent::kPistolRange, LevelContent::kRifleRange);
  // A distance in metres, rounded up to a tenth: never shown at or below the reach.
  const auto metres = [](float value) { return engine::toText(std::ceil(value * 10.0f) / 10.0f); };
  for (std::size_t i = 0; i < layout.enemies.size(); ++i) {
    const LevelLayout::Enemy& enemy = layout.enemies[i];
    const float distance = std::hypot(enemy.position.x - layout.playerStart.x,
                                      enemy.position.z - layout.playerStart.z);
    const bool seesStart = distance <= enemy.brain.sightRange;
    const bool closesIn = seesStart && enemy.moveSpeed > 0.0f;
    const float rest = closesIn ? std::min(distance, enemy.brain.preferredDistance) : distance;
    if (rest <= reach) continue;
    const std::string enemyPath = "enemies[" + std::to_string(i) + "]";
    const std::string beyond = ", beyond the " + engine::toText(reach) +
                               " m the player's guns reach: it can never be hit and the level "
                               "cannot be won";
    if (closesIn && rest < distance) {
      reader.Fail(enemyPath + ".brain.preferredDistance",
                  "the enemy keeps " + engine::toText(rest) + " m from the player's start" +
                      beyond + " (at most " + engine::toText(reach) + " here)");
    }
    const std::string why =
        !seesStart
            ? "beyond its brain.sightRange of " + engine::toText(enemy.brain.sightRange) + " m"
        : enemy.moveSpeed <= 0.0f ? "its moveSpeed is 0"
                                  : "within its brain.preferredDistance of " +
                                        engine::toText(enemy.brain.preferredDistance) + " m";
    reader.Fail(enemyPath + ".position", "the enemy stands " + metres(distance) +
                                             " m from the player's start and never comes "
                                             "closer (" +
                                             why + ")" + beyond);
  }
}

LevelLayout ReadDocument(const JsonValue& root) {
  const Reader reader(root.source());
  if (!root.isObject()) reader.Fail("", "expected an object {...}");
  reader.Only(root, {"level", "threeStarsTime", "twoStarsTime", "arenaHalfSize", "playerStart",
                     "pistolAmmo", "rifleAmmo", "enemyDefaults", "enemies", "pickups", "walls",
                     "pools", "radar"});
  LevelLayout layout;
  layout.level = ReadLevel(reader, reader.Required(root, "level"));

  reader.Required(root, "threeStarsTime");
  reader.Required(root, "twoStarsTime");
  layout.threeStarsTime = reader.Number(root, "threeStarsTime", 0.0f, kStarSeconds);
  layout.twoStarsTime = reader.Number(root, "twoStarsTime", 0.0f, kStarSeconds);
  if (layout.twoStarsTime <= layout.threeStarsTime) {
    reader.Fail("twoStarsTime", "must be above threeStarsTime (" + Shown(layout.threeStarsTime) +
                                    "), got " + Shown(layout.twoStarsTime));
  }
  const float half = layout.arenaHalfSize =
      reader.Number(root, "arenaHalfSize", layout.arenaHalfSize, kArenaHalfSize);

  const JsonValue start = reader.Required(root, "playerStart");
  layout.playerStart = reader.Vec3(start);
  reader.Inside(start, layout.playerStart, half);
  layout.pistolAmmo = reader.Count(root, "pistolAmmo", layout.pistolAmmo, kAmmo);
  layout.rifleAmmo = reader.Count(root, "rifleAmmo", layout.rifleAmmo, kAmmo);

  LevelLayout::Enemy defaults;
  if (root.has("enemyDefaults")) {
    defaults = ReadEnemy(reader, root.member("enemyDefaults"), defaults, false, half);
  }
  const JsonValue enemies = reader.Required(root, "enemies");
  for (const JsonValue& enemy : reader.AtMost(enemies, kMostEnemies)) {
    layout.enemies.push_back(ReadEnemy(reader, enemy, defaults, true, half));
  }
  if (layout.enemies.empty()) reader.Fail("enemies", "a level needs at least one enemy");
  RefuseUnreachable(reader, layout);

  if (root.has("pickups")) {
    for (const JsonValue& pickup : reader.AtMost(root.member("pickups"), kMostPickups)) {
      layout.pickups.push_back(ReadPickup(reader, pickup, half));
    }
  }
  if (root.has("walls")) {
    for (const JsonValue& object : reader.AtMost(root.member("walls"), kMostWalls)) {
      reader.Only(object, {"center", "size"});
      LevelLayout::Wall wall;
      const JsonValue center = reader.Required(object, "center");
      wall.center = reader.Vec3(center);
      reader.Inside(center, wall.center, half);
      if (object.has("size")) {
        const JsonValue size = object.member("size");
        wall.size = reader.Vec3(size);
        const float widest = half * 2;
        if (std::min({wall.size.x, wall.size.y, wall.size.z}) < kThinnestWall ||
            std::max({wall.size.x, wall.size.y, wall.size.z}) > widest) {
          reader.Fail(size.path(), "every side must be " + Shown(kThinnestWall) + " ... " +
                                       Shown(widest) + " (the arena's width), got " +
                                       ShownVec(glm::dvec3(wall.size)));
        }
      }
      layout.walls.push_back(wall);
    }
  }
  if (root.has("pools")) ReadPools(reader, root.member("pools"), layout.pools);
  if (root.has("radar")) ReadRadar(reader, root.member("radar"), layout.radar);
  return layout;
}

}  // namespace

LevelLayout LevelFile::Read(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kLargestFile) {
    throw engine::JsonError(file.string() + ": the document: a level file holds at most " +
                            std::to_string(kLargestFile) + " bytes, this one " +
                            std::to_string(size));
  }
  return ReadDocument(JsonValue::ParseFile(file.string()));
}

LevelLayout LevelFile::Parse(std::string_view text, std::string source) {
  return ReadDocument(JsonValue::Parse(text, std::move(source)));
}

}  // namespace game
