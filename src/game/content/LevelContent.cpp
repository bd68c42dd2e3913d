/*
 * Turns a LevelLayout into live objects in one pass, and keeps no state of its own between calls.
 * Small helpers make a sound, an effect, a projectile, a gun or a character body, and the public
 * builders combine them and fill in the component fields from the layout or from fixed numbers.
 * The pools are driven by a constant table with one row per pool kind, checked against the
 * enumeration at compile time and against PoolingManager's fields at run time. Build runs the
 * pieces in a fixed order: ground and walls, pools, enemies, player, pickups, radar, and last the
 * level controller, which needs the finished enemy container.
 */
#include "game/content/LevelContent.h"

#include <array>
#include <stdexcept>
#include <string>

#include "level/AmmoPickup.h"
#include "level/BulletType.h"
#include "level/GameManager.h"
#include "level/HealthPickup.h"
#include "level/NewRadarScript.h"
#include "level/PoolingManager.h"
#include "level/WeaponPickup.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/AutoHide.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Transform.h"
#include "platform/kit/BoxCollider.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/FirearmEffects.h"
#include "platform/kit/MotionEffects.h"
#include "platform/kit/MotionSounds.h"
#include "platform/kit/ProjectileMover.h"
#include "platform/kit/Rigidbody.h"
#include "platform/kit/SphereCollider.h"
#include "platform/kit/TouchInputDriver.h"
#include "ui/FireSounds.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;

// Clips are shared by name. When the name is already in the assets, that clip is returned as it is
// and the length and tone passed here are ignored, so two sounds that should differ need different
// names.
std::shared_ptr<const engine::AudioClip> Clip(engine::Engine& engine, const std::string& name,
                                              float length, float tone) {
  if (engine.assets().hasAudioClip(name)) return engine.assets().audioClip(name);
  return engine.assets().addAudioClip(engine::AudioClip{name, length, tone, ""});
}

// A pooled sound: plays when shown and hides itself when it has played.
Ref<GameObject> SoundTemplate(engine::Engine& engine, GameObject& parent, const std::string& name,
                              float tone) {
  Ref<GameObject> object = engine.createObject(name, &parent);
  // The template is only a pattern for the pool's copies. It is switched off before the audio
  // source is added, so that it does not play by itself in the scene.
  object->setActive(false);
  auto source = object->addComponent<engine::AudioSource>();
  source->clip = Clip(engine, name, 0.25f, tone);
  source->volume = 0.6f;
  auto sounds = object->addComponent<FireSounds>();
  // Slightly longer than the 0.25 second clip above, so the object hides after the sound has ended
  // and does not cut it off. Lengthening the clip means raising this too.
  sounds->disableAfterTime = 0.3f;
  sounds->audioSource = source;
  return object;
}

// A pooled effect: shown for a moment, then back in its pool.
Ref<GameObject> EffectTemplate(engine::Engine& engine, GameObject& parent, const std::string& name,
                               float seconds) {
  Ref<GameObject> object = engine.createObject(name, &parent);
  object->setActive(false);
  object->addComponent<engine::AutoHide>()->seconds = seconds;
  return object;
}

// A pooled shot, hidden like the other templates. Only its speed is fixed here; damage and range
// belong to the gun (see Gun).
Ref<GameObject> ProjectileTemplate(engine::Engine& engine, GameObject& parent,
                                   const std::string& name, float speed) {
  Ref<GameObject> object = engine.createObject(name, &parent);
  object->setActive(false);
  object->addComponent<kit::ProjectileMover>()->speed = speed;
  return object;
}

// How a level's pools look: for each kind its template, the object its
// copies go under and where its fill amount comes from.
struct PoolDesign {
  // Selects the helper that builds the template, and with it the meaning of `value` below.
  enum class Shape { Projectile, Sound, Effect };
  // Must equal the row's index in kPoolDesigns; EveryKindOnceInOrder checks it.
  PoolingManager::Kind kind;
  Shape shape;
  const char* name;    // the template's name (a sound's clip too)
  float value;         // a projectile's speed, a sound's tone, an effect's seconds
  const char* parent;  // the name of the object the copies go under
  // The layout's amount; none for the sound kinds, which fill to their shot's.
  int LevelLayout::PoolAmounts::*amount;
};

using Kind = PoolingManager::Kind;
using Shape = PoolDesign::Shape;
using Amounts = LevelLayout::PoolAmounts;
// A new kind needs a row here at the position of its enumerator. The sound rows have a null amount
// because PoolingManager takes their fill amount from the matching shot, and BuildPools refuses a
// row that disagrees with the manager on this.
constexpr std::array<PoolDesign, PoolingManager::kKindCount> kPoolDesigns = {{
    {Kind::Bullet, Shape::Projectile, "Bullet", 60.0f, "BulletPool", &Amounts::bullet},
    {Kind::BulletSFX, Shape::Sound, "BulletShot", 620.0f, "BulletSoundPool", nullptr},
    {Kind::FootStep, Shape::Effect, "FootStep", 0.3f, "FootStepPool", &Amounts::footSteps},
    {Kind::Landing, Shape::Effect, "Landing", 0.5f, "LandingPool", &Amounts::landing},
    {Kind::Hit, Shape::Effect, "Hit", 0.3f, "HitPool", &Amounts::hit},
    {Kind::Dead, Shape::Effect, "Dead", 1.0f, "DeadPool", &Amounts::dead},
    {Kind::Jump, Shape::Effect, "Jump", 0.4f, "JumpPool", &Amounts::jump},
    {Kind::Shell, Shape::Effect, "Shell", 0.8f, "ShellPool", &Amounts::shell},
    {Kind::Effect, Shape::Effect, "MuzzleFlash", 0.06f, "MuzzleFlashPool", &Amounts::effect},
    {Kind::BloodEffect, Shape::Effect, "Blood", 0.5f, "BloodPool", &Amounts::bloodEffect},
    {Kind::Arrow, Shape::Projectile, "Arrow", 35.0f, "ArrowPool", &Amounts::arrowBullet},
    {Kind::HeavyBullet, Shape::Projectile, "HeavyBullet", 70.0f, "HeavyBulletPool",
     &Amounts::heavyBullet},
    {Kind::ArrowSFX, Shape::Sound, "ArrowShot", 300.0f, "ArrowSoundPool", nullptr},
    {Kind::HeavyBulletSFX, Shape::Sound, "HeavyShot", 180.0f, "HeavySoundPool", nullptr},
    {Kind::EnergyBullet, Shape::Projectile, "EnergyBullet", 45.0f, "EnergyBulletPool",
     &Amounts::energyBullet},
    {Kind::EnergyBulletSFX, Shape::Sound, "EnergyShot", 880.0f, "EnergySoundPool", nullptr},
    {Kind::LaserBullet, Shape::Projectile, "LaserBolt", 120.0f, "LaserBoltPool",
     &Amounts::laserBullet},
    {Kind::LaserBulletSFX, Shape::Sound, "LaserShot", 1200.0f, "LaserSoundPool", nullptr},
    {Kind::VoidBullet, Shape::Projectile, "VoidOrb", 30.0f, "VoidOrbPool", &Amounts::voidBullet},
    {Kind::VoidBulletSFX, Shape::Sound, "VoidShot", 90.0f, "VoidSoundPool", nullptr},
}};
// Compares each row's kind with its index. A swapped or repeated row fails, and so does a
// forgotten one: the array's size is fixed at kKindCount, so a missing last row is filled with
// zeros, and its kind 0 does not match its index.
constexpr bool EveryKindOnceInOrder() {
  for (std::size_t k = 0; k < kPoolDesigns.size(); ++k) {
    if (kPoolDesigns[k].kind != static_cast<Kind>(k)) return false;
  }
  return true;
}
static_assert(EveryKindOnceInOrder(),
              "the pool designs list every kind once, in the order of PoolingManager::Kind");

// Builds the hidden template of one table row under `parent`, passing `value` on as speed, tone or
// seconds according to the shape.
Ref<GameObject> Template(engine::Engine& engine, GameObject& parent, const PoolDesign& design) {
  switch (design.shape) {
    case Shape::Projectile:
      return ProjectileTemplate(engine, parent, design.name, design.value);
    case Shape::Sound:
      return SoundTemplate(engine, parent, design.name, design.value);
    case Shape::Effect:
      return EffectTemplate(engine, parent, design.name, design.value);
  }
  // The cases above return for each named shape, so only a value outside the enumeration gets
  // here.
  throw std::logic_error(std::string("pool template ") + design.name + " has no shape");
}

// Filled by position in the brace lists below, so a field added or moved here means changing each
// of those lists. `ammo` is the whole supply that the first clip is taken from, and `rental` marks
// the three special weapons.
struct GunStats {
  const char* name;
  std::int32_t weaponType;
  BulletType bullet;
  float fireRate;
  float damage;
  float range;
  std::int32_t clipSize;
  std::int32_t ammo;
  bool rental;
};

// Makes a gun as a child of `holder`, so it moves with the body. `player` tells whose gun it is
// and `shown` whether it starts visible; they are neighbouring bools at each call, easy to swap by
// mistake.
Ref<GameObject> Gun(engine::Engine& engine, GameObject& holder, const GunStats& stats, bool player,
                    bool shown) {
  Ref<GameObject> gun = engine.createObject(stats.name, &holder);
  gun->transform().setLocalPosition({0.3f, 1.2f, 0.4f});
  // A child of the gun, half a unit ahead of it, so the point follows the gun as it moves and
  // turns.
  Ref<GameObject> muzzle = engine.createObject("Muzzle", gun.tryGet());
  muzzle->transform().setLocalPosition({0.0f, 0.0f, 0.5f});
  auto firearm = gun->addComponent<kit::Firearm>();
  firearm->weaponType = stats.weaponType;
  firearm->bulletType = static_cast<std::int32_t>(stats.bullet);
  firearm->fireRate = stats.fireRate;
  firearm->damage = stats.damage;
  firearm->range = stats.range;
  firearm->clipSize = stats.clipSize;
  // The first clip cannot hold more than the supply. A pistol with a clip of 12 starts with 12
  // when the layout gives 60 rounds, with 5 when it gives 5 and empty when it gives 0.
  firearm->clip = std::min(stats.clipSize, stats.ammo);
  firearm->ammoCount = stats.ammo;
  firearm->isPlayer = player;
  firearm->isRental = stats.rental;
  gun->addComponent<kit::FirearmEffects>();
  gun->setActive(shown);
  return gun;
}

// The parts that the player and the enemies have in common. Health starts full, at its maximum.
// The CharacterDriver is left to the caller, because it needs the guns, which are built later.
void Character(GameObject& body, float health, float radius) {
  auto vitality = body.addComponent<kit::CharacterVitality>();
  vitality->health = health;
  vitality->maxHealth = health;
  body.addComponent<kit::CombatActor>();
  body.addComponent<kit::Rigidbody>();
  auto collider = body.addComponent<kit::SphereCollider>();
  collider->radius = radius;
  collider->height = 2.0f;
  body.addComponent<kit::MotionEffects>();
  body.addComponent<kit::MotionSounds>();
}

}  // namespace

// Returns the "Pools" root. The templates go under "Templates" and the copies under one object per
// kind, so the patterns stay apart from the objects in use.
Ref<GameObject> LevelContent::BuildPools(engine::Engine& engine,
                                         const LevelLayout::PoolAmounts& amounts) {
  Ref<GameObject> pools = engine.createObject("Pools");
  Ref<GameObject> templates = engine.createObject("Templates", pools.tryGet());
  auto manager = pools->addComponent<PoolingManager>();
  // The fields are picked at run time through pointers to members, and `.*` needs the object
  // itself on its left side.
  PoolingManager& m = *manager;
  for (const PoolDesign& design : kPoolDesigns) {
    const PoolingManager::SceneFields fields = PoolingManager::FieldsOf(design.kind);
    // The table and PoolingManager must agree on whether the kind has its own amount. If only the
    // table had one, the assignment below would write through a null member pointer; if only the
    // manager had one, the layout's number would never reach it.
    if ((design.amount == nullptr) != (fields.ownAmount == nullptr)) {
      throw std::logic_error(std::string("pool template ") + design.name +
                             (design.amount ? " has an amount of its own, but its kind fills to "
                                              "another kind's"
                                            : " has no amount, but its kind fills to its own"));
    }
    m.*fields.original = Template(engine, *templates, design);
    // Skipped for the sound kinds, which have no amount in the layout.
    if (design.amount) m.*fields.ownAmount = amounts.*design.amount;
    m.*fields.parent =
        Ref<engine::Transform>(&engine.createObject(design.parent, pools.tryGet())->transform());
  }
  return pools;
}

// Builds all nine guns at once and hides those not in hand, so that WeaponManager can hold a
// reference to each from the start. The guns come before the driver, whose weapon list refers to
// them.
Ref<GameObject> LevelContent::BuildPlayer(engine::Engine& engine, const LevelLayout& layout) {
  Ref<GameObject> player = engine.createObject("Player");
  player->transform().setPosition(layout.playerStart);
  Character(*player, 100.0f, 0.45f);
  GameObject& body = *player;

  const std::int32_t pistol = static_cast<std::int32_t>(WeaponType::Pistol);
  const std::int32_t rifle = static_cast<std::int32_t>(WeaponType::Rifle);
  auto manager = player->addComponent<WeaponManager>();
  WeaponManager& w = *manager;
  // The only gun of the player that starts shown. Its ammo comes from the layout, as does the
  // default rifle's; the other guns have fixed supplies.
  w.defaultPistol = Gun(engine, body,
                        {"Pistol", pistol, BulletType::Bullet, 3.0f, 25.0f, kPistolRange, 12,
                         layout.pistolAmmo, false},
                        true, true);
  w.secondPistol = Gun(engine, body,
                       {"PistolTwo", pistol, BulletType::Bullet, 4.0f, 30.0f, 40.0f, 15, 60, false},
                       true, false);
  w.thirdPistol =
      Gun(engine, body,
          {"PistolThree", pistol, BulletType::HeavyBullet, 2.5f, 55.0f, 45.0f, 8, 40, false}, true,
          false);
  // Starts hidden, with its holster on the player's back shown in its place.
  w.defaultRifle = Gun(engine, body,
                       {"Rifle", rifle, BulletType::HeavyBullet, 8.0f, 15.0f, kRifleRange, 30,
                        layout.rifleAmmo, false},
                       true, false);
  w.secondRifle =
      Gun(engine, body,
          {"RifleTwo", rifle, BulletType::HeavyBullet, 10.0f, 17.0f, 55.0f, 35, 150, false}, true,
          false);
  w.thirdRifle = Gun(engine, body,
                     {"RifleThree", rifle, BulletType::Arrow, 6.0f, 30.0f, 60.0f, 20, 100, false},
                     true, false);
  // Makes the object that stands for a rifle carried on the back, behind the body at z -0.3. Only
  // the default rifle's starts shown, since the other two rifles are not in the driver's first
  // weapon list.
  auto holster = [&](const char* name, bool shown) {
    Ref<GameObject> object = engine.createObject(name, &body);
    object->transform().setLocalPosition({0.0f, 1.3f, -0.3f});
    object->setActive(shown);
    return object;
  };
  w.defaultRifleHolder = holster("RifleHolster", true);
  w.secondRifleHolder = holster("RifleTwoHolster", false);
  w.thirdRifleHolder = holster("RifleThreeHolster", false);
  // The three special weapons are marked as rentals and start with two clips' worth of ammo: 20 of
  // 40, 6 of 12 and 5 of 10. They are left out of the driver's list below.
  w.energyGunWeapon =
      Gun(engine, body,
          {"EnergyGun", pistol, BulletType::EnergyBullet, 5.0f, 40.0f, 45.0f, 20, 40, true}, true,
          false);
  w.voidGunWeapon =
      Gun(engine, body, {"VoidGun", rifle, BulletType::Void, 2.0f, 90.0f, 35.0f, 6, 12, true}, true,
          false);
  w.laserSniperWeapon =
      Gun(engine, body, {"LaserSniper", rifle, BulletType::Laser, 1.0f, 120.0f, 80.0f, 5, 10, true},
          true, false);

  auto driver = player->addComponent<kit::CharacterDriver>();
  driver->isPlayer = true;
  driver->moveSpeed = 5.0f;
  // The special weapon's slot stays empty until the player rents one.
  driver->weapons = {{w.defaultPistol, {}}, {w.defaultRifle, w.defaultRifleHolder}, {}};
  w.motor = driver;
  player->addComponent<kit::TouchInputDriver>();
  // Has to come after the weapon list is filled, because it chooses from that list.
  driver->selectWeapon(1);
  return player;
}

// `number` serves only to name the object. The health, gun and brain values are used as they come,
// with the level's defaults already merged in by the level file reader.
Ref<GameObject> LevelContent::BuildEnemy(engine::Engine& engine, GameObject& container,
                                         const LevelLayout::Enemy& enemy, int number) {
  Ref<GameObject> body = engine.createObject("Enemy" + std::to_string(number), &container);
  body->transform().setPosition(enemy.position);
  // Turns the enemy towards the middle of the arena. The target has the enemy's own height, so one
  // standing on a raised spot looks level and does not tilt down.
  body->transform().lookAt({0.0f, enemy.position.y, 0.0f});
  Character(*body, enemy.health, 0.45f);
  body->addComponent<engine::Animator>();
  const LevelLayout::EnemyGun& stats = enemy.gun;
  // The supply of 100000 is far above the largest clip a level file may give (1000), so an enemy
  // from a file starts with a full clip.
  Ref<GameObject> gun =
      Gun(engine, *body,
          {"EnemyRifle", static_cast<std::int32_t>(WeaponType::Rifle), BulletType::Bullet,
           stats.fireRate, stats.damage, stats.range, stats.clipSize, 100000, false},
          false, true);
  auto firearm = gun->getComponent<kit::Firearm>();
  // Spread and reload time are not part of GunStats, so they are set after the gun is made. The
  // player's guns keep the defaults of Firearm for both.
  firearm->spreadDegrees = stats.spreadDegrees;
  firearm->reloadSeconds = stats.reloadSeconds;
  auto driver = body->addComponent<kit::CharacterDriver>();
  driver->moveSpeed = enemy.moveSpeed;
  // An enemy has a single gun and no holster for it.
  driver->weapons = {{gun, {}}};
  auto brain = body->addComponent<kit::EnemyBrain>();
  brain->sightRange = enemy.brain.sightRange;
  brain->attackRange = enemy.brain.attackRange;
  brain->preferredDistance = enemy.brain.preferredDistance;
  brain->aimErrorDegrees = enemy.brain.aimErrorDegrees;
  brain->burstSeconds = enemy.brain.burstSeconds;
  brain->pauseSeconds = enemy.brain.pauseSeconds;
  driver->selectWeapon(1);
  return body;
}

// Does not check the layout. The limits on sizes, counts and positions are enforced by the level
// file reader, so a layout put together in code must keep to them by itself.
void LevelContent::Build(engine::Engine& engine, const LevelLayout& layout) {
  Ref<GameObject> ground = engine.createObject("Ground");
  // The layout stores half the side, measured from the centre: a half size of 20 gives ground 40
  // by 40.
  ground->transform().setLocalScale({layout.arenaHalfSize * 2, 1.0f, layout.arenaHalfSize * 2});

  const float half = layout.arenaHalfSize;
  // A copy, since the layout is const and the four boundary walls are added to the list. They come
  // after the layout's own, so with three walls in the layout the boundary ones are named Wall4 to
  // Wall7.
  std::vector<LevelLayout::Wall> walls = layout.walls;
  // The boundary walls stand on the arena's edge, 3 high and 1 thick. With a half size of 20 this
  // one is 40 long and stands at z = 20.
  walls.push_back({{0, 0, half}, {half * 2, 3, 1}});
  walls.push_back({{0, 0, -half}, {half * 2, 3, 1}});
  walls.push_back({{half, 0, 0}, {1, 3, half * 2}});
  walls.push_back({{-half, 0, 0}, {1, 3, half * 2}});
  for (std::size_t i = 0; i < walls.size(); ++i) {
    Ref<GameObject> wall = engine.createObject("Wall" + std::to_string(i + 1));
    wall->transform().setPosition(walls[i].center);
    wall->addComponent<kit::BoxCollider>()->size = walls[i].size;
  }

  BuildPools(engine, layout.pools);

  // The enemies share this parent, which GameManager receives below as its enemyContainer.
  Ref<GameObject> enemies = engine.createObject("Enemies");
  for (std::size_t i = 0; i < layout.enemies.size(); ++i) {
    BuildEnemy(engine, *enemies, layout.enemies[i], static_cast<int>(i + 1));
  }
  BuildPlayer(engine, layout);

  for (std::size_t i = 0; i < layout.pickups.size(); ++i) {
    const LevelLayout::Pickup& p = layout.pickups[i];
    Ref<GameObject> pickup = engine.createObject("Pickup" + std::to_string(i + 1));
    pickup->transform().setPosition(p.position);
    auto trigger = pickup->addComponent<kit::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.8f;
    // The kind decides which of the layout's fields count: `amount` for health and ammo, `ammoFor`
    // for ammo only, `weapon` for weapons only. The others are ignored.
    switch (p.kind) {
      case LevelLayout::PickupKind::Health:
        pickup->addComponent<HealthPickup>()->healthToAdd = p.amount;
        break;
      case LevelLayout::PickupKind::Ammo: {
        auto ammo = pickup->addComponent<AmmoPickup>();
        ammo->ammoToAdd = p.amount;
        ammo->weaponToAddAmmo = p.ammoFor;
        break;
      }
      case LevelLayout::PickupKind::Weapon:
        pickup->addComponent<WeaponPickup>()->weapontToAdd = p.weapon;
        break;
    }
  }

  Ref<GameObject> radarObject = engine.createObject("Radar");
  radarObject->transform().setLocalScale(glm::vec3(1.0f));
  auto face = radarObject->addComponent<engine::Image>();
  // The compass is not under the radar face: every child of the face is a blip.
  Ref<GameObject> compass = engine.createObject("RadarCompass");
  auto radar = radarObject->addComponent<NewRadarScript>();
  radar->navRadar = face;
  radar->navCompass = compass->addComponent<engine::Image>();
  // Both sprites are looked up only if they are registered and are left null otherwise, so a level
  // can be built without the interface's sprites.
  radar->navSprites =
      engine.assets().hasSprite("RadarBlip") ? engine.assets().sprite("RadarBlip") : nullptr;
  radar->upArrow =
      engine.assets().hasSprite("RadarArrow") ? engine.assets().sprite("RadarArrow") : nullptr;
  // A distance of 0 in the layout means the arena's full width: a half size of 20 gives 40. The
  // fraction is dropped, so 12.3 gives 24.
  radar->SetDistance(layout.radar.distance > 0 ? layout.radar.distance
                                               : static_cast<std::int32_t>(half * 2));
  radar->mapRotation = layout.radar.mapRotation;
  radar->shouldEdge = layout.radar.shouldEdge;
  radar->arrowsSize = layout.radar.arrowsSize;
  radar->radarBufferTime = layout.radar.bufferSeconds;

  // The level controller last: it counts the enemies built above at its first frame.
  Ref<GameObject> controller = engine.createObject("GameManager");
  auto manager = controller->addComponent<GameManager>();
  // The same container the enemies were built under, so the controller's count matches the
  // layout's list.
  manager->enemyContainer = enemies;
  manager->levelName = layout.level;
  manager->threeStarsTime = layout.threeStarsTime;
  manager->twoStarsTime = layout.twoStarsTime;
}

}  // namespace game
