/*
 * Parses a level's JSON into a tree, then walks it once, copying values into a LevelLayout that
 * starts out holding its defaults. LevelFile::Read drives the walk and hands nested objects to the
 * free Read... functions, which share one Reader for the checks and the error text. Fallbacks are
 * the values already in the target, so a section changes just the members it names. Order matters:
 * the arena's half size is read before positions are tested against it, and the enemy defaults
 * before the enemies built on them. The first failed check throws, so no half-filled layout
 * reaches the caller.
 */
#include "app/content/LevelFile.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"
#include "platform/json/JsonValue.h"

namespace game {

namespace {

using engine::JsonValue;

// The radar's widest range in metres, far beyond any arena.
constexpr int kWidestRadar = 10'000;

std::string Shown(double value) {
  return engine::toText(value);
}

// Reads the members of one level file; every failure names the file and the
// member's path.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Being [[noreturn]], this lets a check stand as a plain statement: the code after it may rely
  // on the checked condition, and Choice may end without a return. An empty path stands for the
  // root and is shown as "the document".
  [[noreturn]] void Fail(std::string_view path, std::string_view problem) const {
    throw engine::JsonError(source_ + ": " + (path.empty() ? "the document" : std::string(path)) +
                            ": " + std::string(problem));
  }

  // Joins the object's own path and the key: "health" inside "enemies[2]" gives
  // "enemies[2].health". The root has an empty path, so its members show as the bare key, without
  // a leading dot.
  static std::string PathOf(const JsonValue& object, std::string_view key) {
    // A key may be the file's own (an unknown member).
    const std::string name = engine::OutsideText::ForLog(key, JsonValue::kExcerptLength);
    return object.path().empty() ? name : object.path() + "." + name;
  }

  // Refuses any member of `object` not named in `allowed`.
  void Only(const JsonValue& object, std::initializer_list<std::string_view> allowed) const {
    for (const std::string& key : object.keys()) {
      bool known = false;
      for (std::string_view name : allowed) known = known || name == key;
      if (known) continue;
      // The list of known names is built for the error text alone, so a valid file never pays for
      // it.
      std::string names;
      for (std::string_view name : allowed)
        names += (names.empty() ? "" : ", ") + std::string(name);
      Fail(PathOf(object, key), "unknown member (known here: " + names + ")");
    }
  }

  // Tests for presence only; the type and range are left to whoever reads the returned value. Some
  // callers drop the result and call this just to refuse a missing member before a reader with a
  // fallback runs.
  JsonValue Required(const JsonValue& object, std::string_view key) const {
    if (!object.has(key)) Fail(PathOf(object, key), "missing; a level cannot do without it");
    return object.member(key);
  }

  // The elements of an array member, each with its own path ("enemies[2]").
  std::vector<JsonValue> Elements(const JsonValue& array) const {
    if (!array.isArray()) Fail(array.path(), "expected an array [...]");
    return array.elements();
  }

  // Each failure reports the path of the whole array, not of one element, with the same wording.
  // That is why the array test is repeated here before Elements, whose own message would be less
  // exact.
  glm::vec3 Vec3(const JsonValue& value) const {
    const std::string expected = "expected three numbers [x, y, z]";
    if (!value.isArray()) Fail(value.path(), expected);
    const std::vector<JsonValue> parts = Elements(value);
    if (parts.size() != 3) Fail(value.path(), expected);
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
      if (!parts[i].isNumber()) Fail(value.path(), expected);
      result[i] = static_cast<float>(parts[i].asNumber());
    }
    return result;
  }

  // A number member, `fallback` when absent; at least `minimum` (above it
  // when `strictly`).
  float Number(const JsonValue& object, std::string_view key, float fallback, double minimum,
               bool strictly = false) const {
    const double value = object.number(key, fallback);
    // The finite test is needed as well as the comparisons: NaN compares false with everything and
    // would pass `value < minimum`. With a minimum of 0, a value of 0 is accepted normally and
    // refused when `strictly` is set.
    if (!std::isfinite(value) || value < minimum || (strictly && value == minimum)) {
      Fail(PathOf(object, key), std::string(strictly ? "must be above " : "must be at least ") +
                                    Shown(minimum) + ", got " + Shown(value));
    }
    return static_cast<float>(value);
  }

  // The value is checked as 64 bits and narrowed afterwards. The cap of 1,000,000,000 fits a
  // 32-bit int, so 3,000,000,000 is refused here instead of being changed by the cast.
  int Count(const JsonValue& object, std::string_view key, int fallback, int minimum = 0) const {
    const std::int64_t value = object.integer(key, fallback);
    if (value < minimum || value > 1'000'000'000) {
      Fail(PathOf(object, key), "must be a whole number of at least " + std::to_string(minimum) +
                                    ", got " + std::to_string(value));
    }
    return static_cast<int>(value);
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

  // One of `names`, spelt exactly; its index.
  std::size_t Choice(const JsonValue& value, std::initializer_list<std::string_view> names) const {
    const std::string text = value.asString();
    std::size_t index = 0;
    std::string list;
    // The quoted list grows while searching and is used only if nothing matches; by then it holds
    // all the names.
    for (std::string_view name : names) {
      if (name == text) return index;
      list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
      ++index;
    }
    Fail(value.path(), "\"" + engine::OutsideText::ForLog(text, JsonValue::kExcerptLength) +
                           "\" is none of " + list);
  }

  // The limit itself is outside: with a half size of 30, x = 30 is refused and x = 29.9 passes.
  // The height y is not tested.
  void Inside(const JsonValue& value, const glm::vec3& position, float half) const {
    if (std::abs(position.x) >= half || std::abs(position.z) >= half) {
      Fail(value.path(), "lies outside the arena (x and z within ±" + Shown(half) + ")");
    }
  }

 private:
  std::string source_;
};

// Accepts the level either as a number or as a name.
Levels ReadLevel(const Reader& reader, const JsonValue& value) {
  if (value.isNumber()) {
    const double number = value.asNumber();
    // Comparing with the floor refuses fractions: 2.5 differs from 2. The range test must come
    // before the lookup, since the number becomes an array index.
    if (number != std::floor(number) || number < 1 || number > 12) {
      reader.Fail(value.path(), "expected a level number 1 ... 12, got " + Shown(number));
    }
    // Level numbers start at 1 and the array at 0, so 3 picks element 2. This relies on kAllLevels
    // holding the levels in ascending order from Level1.
    return kAllLevels[static_cast<std::size_t>(number) - 1];
  }
  const std::optional<Levels> level = ParseLevel(value.asString());
  // Levels::None can be a parse result but is no playable level, so it is refused like an unknown
  // name.
  if (!level || *level == Levels::None) {
    reader.Fail(value.path(),
                "expected \"Level1\" ... \"Level12\", got \"" +
                    engine::OutsideText::ForLog(value.asString(), JsonValue::kExcerptLength) +
                    "\"");
  }
  return *level;
}

// An enemy's members on top of `base` (the level's enemy defaults).
LevelLayout::Enemy ReadEnemy(const Reader& reader, const JsonValue& object,
                             const LevelLayout::Enemy& base, bool placed, float half) {
  // Enemy defaults are read with `placed` false: a position there is refused, and `half` goes
  // unused. An enemy in the list must have its own position.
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
  // Falls back to `base`, so with 80 in the level's defaults an enemy without "health" gets 80,
  // and one that says 100 gets 100.
  enemy.health = reader.Number(object, "health", base.health, 0.0, true);
  enemy.moveSpeed = reader.Number(object, "moveSpeed", base.moveSpeed, 0.0);
  if (object.has("gun")) {
    const JsonValue gun = object.member("gun");
    reader.Only(gun, {"damage", "fireRate", "range", "clipSize", "spreadDegrees", "reloadSeconds"});
    // `g` refers to the gun already copied from `base`, so the merge goes member by member: a gun
    // that gives only "damage" keeps the fire rate, range and the rest of the defaults.
    LevelLayout::EnemyGun& g = enemy.gun;
    g.damage = reader.Number(gun, "damage", g.damage, 0.0);
    g.fireRate = reader.Number(gun, "fireRate", g.fireRate, 0.0, true);
    g.range = reader.Number(gun, "range", g.range, 0.0, true);
    g.clipSize = reader.Count(gun, "clipSize", g.clipSize, 1);
    g.spreadDegrees = reader.Number(gun, "spreadDegrees", g.spreadDegrees, 0.0);
    g.reloadSeconds = reader.Number(gun, "reloadSeconds", g.reloadSeconds, 0.0);
  }
  if (object.has("brain")) {
    const JsonValue brain = object.member("brain");
    reader.Only(brain, {"sightRange", "attackRange", "preferredDistance", "aimErrorDegrees",
                        "burstSeconds", "pauseSeconds"});
    // Merged over the copied defaults in the same way as the gun.
    LevelLayout::EnemyBrain& b = enemy.brain;
    b.sightRange = reader.Number(brain, "sightRange", b.sightRange, 0.0);
    b.attackRange = reader.Number(brain, "attackRange", b.attackRange, 0.0);
    b.preferredDistance = reader.Number(brain, "preferredDistance", b.preferredDistance, 0.0);
    b.aimErrorDegrees = reader.Number(brain, "aimErrorDegrees", b.aimErrorDegrees, 0.0);
    b.burstSeconds = reader.Number(brain, "burstSeconds", b.burstSeconds, 0.0, true);
    b.pauseSeconds = reader.Number(brain, "pauseSeconds", b.pauseSeconds, 0.0);
  }
  return enemy;
}

LevelLayout::Pickup ReadPickup(const Reader& reader, const JsonValue& object, float half) {
  using Kind = LevelLayout::PickupKind;
  reader.Only(object, {"kind", "position", "amount", "ammoFor", "weapon"});
  LevelLayout::Pickup pickup;
  // The index is cast straight to PickupKind, so these names must stay in the enum's order: "Ammo"
  // is index 1, which is Kind::Ammo.
  pickup.kind = static_cast<Kind>(
      reader.Choice(reader.Required(object, "kind"), {"Health", "Ammo", "Weapon"}));
  const JsonValue position = reader.Required(object, "position");
  pickup.position = reader.Vec3(position);
  reader.Inside(position, pickup.position, half);
  // Refuses a member that belongs to another kind of pickup, which the list of known names above
  // lets through. It needs `pickup.kind` to be set already.
  const auto only = [&](std::string_view key, Kind kind, const char* kindName) {
    if (object.has(key) && pickup.kind != kind) {
      reader.Fail(Reader::PathOf(object, key),
                  std::string("only \"") + kindName + "\" pickups have this member");
    }
  };
  only("ammoFor", Kind::Ammo, "Ammo");
  only("weapon", Kind::Weapon, "Weapon");
  switch (pickup.kind) {
    case Kind::Health:
    case Kind::Ammo:
      // Count would quietly use its fallback of 0 for a missing amount, so presence is enforced
      // first. An explicit 0 is accepted.
      reader.Required(object, "amount");
      pickup.amount = reader.Count(object, "amount", 0);
      break;
    case Kind::Weapon:
      if (object.has("amount")) {
        reader.Fail(Reader::PathOf(object, "amount"), "a \"Weapon\" pickup has no amount");
      }
      break;
  }
  // Only an "Ammo" pickup can still have this member here. Without it the pickup keeps the
  // layout's default, the pistol. The two names must match WeaponType's first two values in order.
  if (object.has("ammoFor")) {
    pickup.ammoFor =
        static_cast<WeaponType>(reader.Choice(object.member("ammoFor"), {"Pistol", "Rifle"}));
  }
  if (pickup.kind == Kind::Weapon) {
    // Maps the index of the name to the type, so the table and the list of names below must keep
    // the same order, while the enum's numeric values don't matter.
    static constexpr WeaponPickupType kWeapons[] = {
        WeaponPickupType::EnergyGun, WeaponPickupType::VoidGun, WeaponPickupType::LaserSniper};
    pickup.weapon = kWeapons[reader.Choice(reader.Required(object, "weapon"),
                                           {"EnergyGun", "VoidGun", "LaserSniper"})];
  }
  return pickup;
}

// `p` arrives with the layout's amounts and serves as both fallback and target. A new pool needs
// its key in the list of known names as well as a line that reads it. Zero is accepted.
void ReadPools(const Reader& reader, const JsonValue& pools, LevelLayout::PoolAmounts& p) {
  reader.Only(pools, {"bullet", "footSteps", "landing", "hit", "dead", "jump", "shell", "effect",
                      "bloodEffect", "arrowBullet", "heavyBullet", "energyBullet", "laserBullet",
                      "voidBullet"});
  p.bullet = reader.Count(pools, "bullet", p.bullet);
  p.footSteps = reader.Count(pools, "footSteps", p.footSteps);
  p.landing = reader.Count(pools, "landing", p.landing);
  p.hit = reader.Count(pools, "hit", p.hit);
  p.dead = reader.Count(pools, "dead", p.dead);
  p.jump = reader.Count(pools, "jump", p.jump);
  p.shell = reader.Count(pools, "shell", p.shell);
  p.effect = reader.Count(pools, "effect", p.effect);
  p.bloodEffect = reader.Count(pools, "bloodEffect", p.bloodEffect);
  p.arrowBullet = reader.Count(pools, "arrowBullet", p.arrowBullet);
  p.heavyBullet = reader.Count(pools, "heavyBullet", p.heavyBullet);
  p.energyBullet = reader.Count(pools, "energyBullet", p.energyBullet);
  p.laserBullet = reader.Count(pools, "laserBullet", p.laserBullet);
  p.voidBullet = reader.Count(pools, "voidBullet", p.voidBullet);
}

// Overwrites only the members present, like the pools. A distance of 0 is allowed, but the size of
// the arrows must be above 0.
void ReadRadar(const Reader& reader, const JsonValue& radar, LevelLayout::Radar& r) {
  reader.Only(radar, {"distance", "mapRotation", "shouldEdge", "arrowsSize", "bufferSeconds"});
  r.distance = reader.WholeWithin(radar, "distance", r.distance, 0, kWidestRadar);
  r.mapRotation = radar.boolean("mapRotation", r.mapRotation);
  r.shouldEdge = radar.boolean("shouldEdge", r.shouldEdge);
  r.arrowsSize = reader.Number(radar, "arrowsSize", r.arrowsSize, 0.0, true);
  r.bufferSeconds = reader.Number(radar, "bufferSeconds", r.bufferSeconds, 0.0);
}

}  // namespace

LevelLayout LevelFile::Read(const std::filesystem::path& file) {
  const JsonValue root = JsonValue::ParseFile(file.string());
  const Reader reader(root.source());
  // Comes before any member is looked up, so a file holding, say, an array at the top gets this
  // message.
  if (!root.isObject()) reader.Fail("", "expected an object {...}");
  reader.Only(root, {"level", "threeStarsTime", "twoStarsTime", "arenaHalfSize", "playerStart",
                     "pistolAmmo", "rifleAmmo", "enemyDefaults", "enemies", "pickups", "walls",
                     "pools", "radar"});
  LevelLayout layout;
  layout.level = ReadLevel(reader, reader.Required(root, "level"));

  // With presence enforced here, the 0.0 fallbacks below are never used.
  reader.Required(root, "threeStarsTime");
  reader.Required(root, "twoStarsTime");
  layout.threeStarsTime = reader.Number(root, "threeStarsTime", 0.0f, 0.0, true);
  layout.twoStarsTime = reader.Number(root, "twoStarsTime", 0.0f, 0.0, true);
  // The three-star time is the shorter one: 20 and 45 pass, while equal times are refused.
  if (layout.twoStarsTime <= layout.threeStarsTime) {
    reader.Fail("twoStarsTime", "must be above threeStarsTime (" + Shown(layout.threeStarsTime) +
                                    "), got " + Shown(layout.twoStarsTime));
  }
  // Read before the start, enemies, pickups and walls, which are all tested against it. If the
  // member is absent, the layout's default half size sets the limit.
  const float half = layout.arenaHalfSize =
      reader.Number(root, "arenaHalfSize", layout.arenaHalfSize, 1.0);

  const JsonValue start = reader.Required(root, "playerStart");
  layout.playerStart = reader.Vec3(start);
  reader.Inside(start, layout.playerStart, half);
  layout.pistolAmmo = reader.Count(root, "pistolAmmo", layout.pistolAmmo);
  layout.rifleAmmo = reader.Count(root, "rifleAmmo", layout.rifleAmmo);

  // Starts from the struct's built-in values, so each enemy is layered three deep: built-in, then
  // the level's defaults, then its own members.
  LevelLayout::Enemy defaults;
  if (root.has("enemyDefaults")) {
    defaults = ReadEnemy(reader, root.member("enemyDefaults"), defaults, false, half);
  }
  const JsonValue enemies = reader.Required(root, "enemies");
  for (const JsonValue& enemy : reader.Elements(enemies)) {
    layout.enemies.push_back(ReadEnemy(reader, enemy, defaults, true, half));
  }
  // An empty array satisfies the presence check above, so it needs its own refusal.
  if (layout.enemies.empty()) reader.Fail("enemies", "a level needs at least one enemy");

  if (root.has("pickups")) {
    for (const JsonValue& pickup : reader.Elements(root.member("pickups"))) {
      layout.pickups.push_back(ReadPickup(reader, pickup, half));
    }
  }
  if (root.has("walls")) {
    for (const JsonValue& object : reader.Elements(root.member("walls"))) {
      reader.Only(object, {"center", "size"});
      LevelLayout::Wall wall;
      const JsonValue center = reader.Required(object, "center");
      wall.center = reader.Vec3(center);
      // Tests the centre only; the wall's size plays no part in it.
      reader.Inside(center, wall.center, half);
      // A wall without a size keeps the default of the layout's Wall.
      if (object.has("size")) {
        const JsonValue size = object.member("size");
        wall.size = reader.Vec3(size);
        if (wall.size.x <= 0 || wall.size.y <= 0 || wall.size.z <= 0) {
          reader.Fail(size.path(), "every side must be above 0");
        }
      }
      layout.walls.push_back(wall);
    }
  }
  if (root.has("pools")) ReadPools(reader, root.member("pools"), layout.pools);
  if (root.has("radar")) ReadRadar(reader, root.member("radar"), layout.radar);
  return layout;
}

}  // namespace game
