#include "level/LevelHooks.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "ads/AnalyticsManager.h"
#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "level/BulletType.h"
#include "level/GameManager.h"
#include "level/PoolingManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/FirearmEffects.h"
#include "platform/kit/MotionEffects.h"
#include "platform/kit/MotionSounds.h"
#include "platform/kit/ProjectileMover.h"
#include "ui/UIManager.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/PowerUpTable.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponPickupType.h"

namespace game {

namespace {

// Flights no longer than this get a zero direction, because dividing by a length at or near zero
// would give unusable components.
constexpr float kShortestShot = 0.00001f;

using Getter = engine::Ref<engine::GameObject> (PoolingManager::*)();

// Member pointers rather than copies: choosing a pair draws nothing until `shoot` calls both on
// the gun's own pool.
struct ShotPools {
  Getter projectile;
  Getter sound;
};

// The projectile and sound pools of a bullet type; any other value fires
// ordinary bullets.
ShotPools PoolsFor(std::int32_t bulletType) {
  // The gun carries a plain integer. The cast is defined for any value because the enum has a
  // fixed underlying type; 9, say, matches no case and reaches the last return.
  switch (static_cast<BulletType>(bulletType)) {
    case BulletType::Arrow:
      return {&PoolingManager::GetArrow, &PoolingManager::GetArrowSFX};
    case BulletType::Bullet:
      return {&PoolingManager::GetBullet, &PoolingManager::GetBulletSFX};
    case BulletType::HeavyBullet:
      return {&PoolingManager::GetHeavyBullet, &PoolingManager::GetHeavyBulletSFX};
    case BulletType::EnergyBullet:
      return {&PoolingManager::GetEnergyBullet, &PoolingManager::GetEnergyBulletSFX};
    case BulletType::Laser:
      return {&PoolingManager::GetLaserBullet, &PoolingManager::GetLaserBulletSFX};
    case BulletType::Void:
      return {&PoolingManager::GetVoidBullet, &PoolingManager::GetVoidBulletSFX};
  }
  return {&PoolingManager::GetBullet, &PoolingManager::GetBulletSFX};
}

// Whether `gun` speaks for its character's hand: the ammunition pop-up and
// the rental follow it. That is the gun in hand; other guns may be shown too
// (a rifle variant on the player's back) and say nothing. A rental puts the
// pistols away at once, while the switch to it still runs: the hidden pistol
// in hand has no late frame then, so the gun on its way to hand speaks.
bool SpeaksForHand(const kit::Firearm& gun) {
  const kit::CharacterDriver* holder = gun.owner().tryGet();
  if (holder == nullptr) return false;
  const engine::Ref<kit::Firearm> held = holder->gunInHand();
  if (held.refersTo(gun)) return true;
  if (!held || held->isActiveAndEnabled()) return false;
  const int coming = holder->requestedWeapon();
  return coming >= 1 && coming <= static_cast<int>(holder->weapons.size()) &&
         holder->weapons[static_cast<std::size_t>(coming - 1)].gun().refersTo(gun);
}

// Every gun the player may fire in this level, each once: the weapon list in
// slot order, then the loadout's pistol and rifle variants (each variant's
// gun, as the power-up table names it) and special weapons, then any other gun under the player's
// object (hidden ones too).
std::vector<kit::Firearm*> GunsOf(const kit::CharacterDriver& player) {
  std::vector<kit::Firearm*> guns;
  auto take = [&guns](const engine::Ref<kit::Firearm>& gun) {
    kit::Firearm* found = gun.tryGet();
    if (found && std::find(guns.begin(), guns.end(), found) == guns.end()) guns.push_back(found);
  };
  auto takeOn = [&take](const engine::Ref<engine::GameObject>& object) {
    if (object) take(object->getComponent<kit::Firearm>());
  };
  for (const kit::WeaponSlot& slot : player.weapons) take(slot.gun());
  if (engine::Ref<WeaponManager> loadout = player.getComponent<WeaponManager>()) {
    for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
      if (row.gun != nullptr) takeOn((*loadout).*row.gun);
    }
    for (const engine::Ref<engine::GameObject>* object :
         {&loadout->energyGunWeapon, &loadout->laserSniperWeapon, &loadout->voidGunWeapon}) {
      takeOn(*object);
    }
  }
  for (const engine::Ref<kit::Firearm>& gun :
       player.gameObject().getComponentsInChildren<kit::Firearm>(true)) {
    take(gun);
  }
  return guns;
}

// The kit component holds its pool as a plain engine component, so the game's type has to be
// recovered at each use.
engine::Ref<PoolingManager> PoolOf(const engine::Ref<engine::Component>& kept) {
  return kept.as<PoolingManager>();
}

// The muzzle-effect and shell routine: draw, wait, draw again, place, show.
// Holds no hooks object, so it outlives a change of the installed hooks.
engine::TimedRoutine ShowFirearmEffect(engine::Ref<kit::FirearmEffects> effects,
                                       kit::FirearmEffect kind, float delay, glm::vec3 position,
                                       glm::quat rotation) {
  const Getter draw =
      kind == kit::FirearmEffect::Muzzle ? &PoolingManager::GetEffect : &PoolingManager::GetShell;
  engine::Ref<PoolingManager> pool = PoolOf(effects->poolManager);
  if (!pool) co_return;
  // Only asks whether the pool has a copy to give. The result is dropped and nothing here reserves
  // it, so the copy to show is drawn after the wait.
  if (!((*pool).*draw)()) co_return;
  co_await engine::WaitSeconds{delay};
  pool = PoolOf(effects->poolManager);
  engine::Ref<engine::GameObject> copy = ((*pool).*draw)();
  // Position and rotation were taken by value at the request, so the effect appears where it was
  // asked for even if the gun has moved during the delay.
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  copy->setActive(true);
}

}  // namespace

// Registers the player's driver alone; the level controller and the level pause find the player
// through this entry. Registration comes first, so an override of `characterCreated` can already
// look the player up.
void LevelHooks::driverCreated(kit::CharacterDriver& driver) {
  if (driver.isPlayer) Locator::Add(&driver, false);
  characterCreated(driver);
}

void LevelHooks::characterCreated(kit::CharacterDriver& driver) {
  if (!driver.isPlayer) return;
  // Scales the field in place, so a second call for the same driver would compound the factor.
  if (StoredKeys::SpeedEnabled.Read() == 1) driver.moveSpeed *= PowerUpReferences::speedIncrease;
  // The driver is created once per level, before any gun has fired, and the
  // loadout later only moves these same guns between slots: every gun gets
  // the factor exactly once.
  if (StoredKeys::ExtraDamageEnabled.Read() == 1) {
    for (kit::Firearm* gun : GunsOf(driver)) gun->damage *= PowerUpReferences::extraDamageIncrease;
  }
}

// `died` reads both references later: the interface root for the player's death, the level
// controller for an enemy's.
void LevelHooks::vitalityFirstFrame(kit::CharacterVitality& vitality) {
  vitality.uiRoot = Locator::Get<UIManager>();
  vitality.levelController = Locator::Get<GameManager>();
  vitalityReady(vitality);
}

void LevelHooks::vitalityReady(kit::CharacterVitality& vitality) {
  // Enemies included.
  if (StoredKeys::ExtraHealthEnabled.Read() != 1) return;
  // Both values take the same factor, which keeps their ratio: with a factor of 2, 50 of 100
  // becomes 100 of 200.
  vitality.health *= PowerUpReferences::extraHealthIncrease;
  vitality.maxHealth *= PowerUpReferences::extraHealthIncrease;
}

void LevelHooks::firearmFirstFrame(kit::Firearm& gun) {
  gun.poolManager = Locator::Get<PoolingManager>();
  gun.uiRoot = Locator::Get<UIManager>();
}

bool LevelHooks::mayDraw(const kit::CharacterDriver& driver, const kit::Firearm& gun) {
  return !(driver.isPlayer && gun.isRental && gun.ammoCount < 1);
}

// Tests the whole ammunition count, not the clip.
bool LevelHooks::mayShoot(const kit::Firearm& gun) {
  return gun.ammoCount >= 1;
}

void LevelHooks::shoot(kit::Firearm& gun, const kit::ShotAim& aim) {
  // The clip is a part of `ammoCount`, not an addition to it, so a shot lowers both: 5 in the clip
  // of 20 becomes 4 of 19.
  gun.clip -= 1;
  gun.ammoCount -= 1;
  gun.mayReload = true;

  // A hit may have a point but no collider any more. The shot then still flies to that point, but
  // damages nobody.
  const bool struck = aim.hit.has_value() && aim.hit->collider.exists();
  const glm::vec3 targetPoint = aim.hit ? aim.hit->point : aim.origin + aim.direction * gun.range;

  // Filled at the moment of firing, so the damage that arrives is the gun's damage now, whatever
  // changes during the flight. The normal is the reversed shot direction, not the surface's own.
  kit::HitRecord record;
  if (struck) {
    record.point = targetPoint;
    record.normal = -aim.direction;
    record.damage = gun.damage;
    if (engine::Ref<kit::CharacterDriver> shooter = gun.owner()) {
      record.attacker = engine::Ref<engine::GameObject>(shooter->gameObject());
    }
    record.struck = engine::Ref<engine::GameObject>(aim.hit->collider->gameObject());
  }

  engine::Ref<PoolingManager> pool = PoolOf(gun.poolManager);
  // Without a pool there is neither projectile nor sound, but a struck target still takes its
  // damage.
  if (!pool) {
    if (struck) kit::CharacterVitality::deliver(*record.struck, record);
    return;
  }

  const ShotPools pools = PoolsFor(gun.bulletType);
  engine::Ref<engine::GameObject> projectile = ((*pool).*pools.projectile)();
  engine::Ref<engine::GameObject> sound = ((*pool).*pools.sound)();

  sound->transform().setPosition(aim.origin);
  sound->setActive(true);

  // The position must be set before `lookAt`, which turns the copy from where it stands.
  projectile->transform().setPosition(aim.origin);
  projectile->transform().lookAt(targetPoint);

  if (engine::Ref<kit::ProjectileMover> mover = projectile->getComponent<kit::ProjectileMover>()) {
    const glm::vec3 flight = targetPoint - aim.origin;
    const float length = glm::length(flight);
    // A flight of (0, 0, 20) gives distance 20 and direction (0, 0, 1).
    mover->distance = length;
    mover->direction = length > kShortestShot ? flight / length : glm::vec3(0.0f);
    if (struck) {
      mover->target = record.struck;
      mover->hit = record;
    } else {
      // Nothing struck: the copy flies the range and hits nobody, whatever
      // it carried from its last use.
      mover->target = nullptr;
      mover->hit = kit::HitRecord();
    }
  } else if (struck) {
    // Without a mover no arrival will be reported, so the damage is delivered now.
    kit::CharacterVitality::deliver(*record.struck, record);
  }

  // Activated after the mover has its new target and hit, so the copy does not start on the data
  // of its last shot.
  projectile->setActive(true);
}

void LevelHooks::reload(kit::Firearm& gun) {
  // A shot sets `mayReload` and a reload clears it, so a second reload without a shot between does
  // nothing.
  if (gun.ammoCount < 1 || !gun.mayReload) return;
  gun.mayReload = false;
  // Nothing is taken from `ammoCount`, since the clip is part of it: clip size 30 with 12 shots
  // left gives a clip of 12.
  gun.clip = std::min(gun.clipSize, gun.ammoCount);
}

void LevelHooks::firearmLateFrame(kit::Firearm& gun) {
  if (!gun.isPlayer || !SpeaksForHand(gun)) return;
  engine::Ref<UIAdManager> popUps = gun.uiRoot.as<UIManager>()->UIAdManager();
  if (gun.ammoCount > 0) {
    // The pop-up follows the gun in hand: a loaded one closes it, also when
    // another pop-up (a rental taken over it) has cleared the flag.
    if (popUps->adDisplayed || popUps->ammoAdButton->activeSelf()) popUps->DisableAmmoPopUp();
    return;
  }
  if (popUps->adDisplayed) return;
  if (gun.isRental) {
    // The rented weapon is empty: the player's own weapons come back, then
    // the weapon held before the rental, even when the player was already
    // switching away from it. The rental stays in hand until the kit has
    // carried the change out; asking again meanwhile does not restart it.
    engine::Ref<WeaponManager> loadout = gun.owner()->getComponent<WeaponManager>();
    loadout->SetUpWeapons();
    loadout->EquipSpecialWeapon(WeaponPickupType::None);
    return;
  }
  if (GameManager::CurrentLevelWon()) return;
  popUps->EnableAmmoPopUp();
}

// A reused copy still carries the distance of its last flight and would otherwise start part of
// the way along.
void LevelHooks::projectileActivated(kit::ProjectileMover& projectile) {
  projectile.travelled = 0.0f;
}

void LevelHooks::projectileArrived(kit::ProjectileMover& projectile) {
  // The target may have been destroyed during the flight, or never set; the copy then returns
  // without delivering anything.
  if (projectile.target) kit::CharacterVitality::deliver(*projectile.target, projectile.hit);
  // Back to its pool.
  projectile.gameObject().setActive(false);
}

void LevelHooks::died(kit::CharacterVitality& vitality) {
  const bool player = vitality.isPlayer();
  if (player && !vitality.isDead) {
    engine::Ref<UIManager> root = vitality.uiRoot.as<UIManager>();
    // A won level offers no revive: its panel is on its way.
    if (root && !GameManager::CurrentLevelWon()) root->UIAdManager()->EnableDeathPopUp();
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->m_NumberOfDeaths += 1;
  }
  if (!player && !vitality.isDead) {
    if (engine::Ref<GameManager> level = vitality.levelController.as<GameManager>()) {
      engine::Log::info("killed enemy");
      level->KillEnemy();
      level->RemoveFromList(vitality.gameObject());
    }
  }
  vitality.isDead = true;
}

// Moved before activation, so the copy does not appear at the place of its last use.
void LevelHooks::ShowAt(const engine::Ref<engine::GameObject>& copy, const glm::vec3& at) {
  copy->transform().setPosition(at);
  copy->setActive(true);
}

// Looked up at creation, not at the first frame as for sounds and gun effects, so the pool manager
// has to be in the locator by then.
void LevelHooks::motionEffectsCreated(kit::MotionEffects& effects) {
  effects.poolManager = Locator::Get<PoolingManager>();
}

void LevelHooks::motionEffect(kit::MotionEffects& effects, kit::MotionEvent event) {
  // A missing pool manager is a setup error: the handler fails on it.
  PoolingManager& pool = *PoolOf(effects.poolManager);
  const glm::vec3 at = effects.transform().position();
  switch (event) {
    case kit::MotionEvent::Landing:
      if (effects.landingWait > 0.0f || !effects.characterAlive()) return;
      effects.landingWait = kLandingWait;
      ShowAt(pool.GetLanding(), at);
      return;
    case kit::MotionEvent::Hit:
      // The smallest positive float as the bound makes this the same test as above zero.
      if (effects.hitWait >= std::numeric_limits<float>::denorm_min() ||
          !effects.characterAlive()) {
        return;
      }
      effects.hitWait = kHitWait;
      ShowAt(pool.GetHit(), at);
      return;
    case kit::MotionEvent::Footstep:
      if (!effects.characterAlive()) return;
      ShowAt(pool.GetFootStep(), at);
      return;
    case kit::MotionEvent::Death:
      // No check for a living character here, unlike the other events: this one belongs to a
      // character that has died.
      ShowAt(pool.GetDead(), at);
      return;
    case kit::MotionEvent::Jump:
      if (!effects.characterAlive()) return;
      ShowAt(pool.GetJump(), at);
      return;
  }
}

void LevelHooks::motionSoundsFirstFrame(kit::MotionSounds& sounds) {
  sounds.poolManager = Locator::Get<PoolingManager>();
}

void LevelHooks::motionSound(kit::MotionSounds& sounds, kit::MotionEvent event) {
  PoolingManager& pool = *PoolOf(sounds.poolManager);
  engine::Ref<engine::GameObject> copy;
  switch (event) {
    case kit::MotionEvent::Landing:
      // The sounds keep their own waits, apart from those of the effects, so a landing's effect
      // does not silence its sound.
      if (sounds.landingWait > 0.0f || !sounds.characterAlive()) return;
      sounds.landingWait = kLandingWait;
      copy = pool.GetFootStep();
      break;
    case kit::MotionEvent::Footstep:
      if (!sounds.characterAlive()) return;
      copy = pool.GetFootStep();
      break;
    case kit::MotionEvent::Death:
      copy = pool.GetDead();
      break;
    case kit::MotionEvent::Jump:
      if (!sounds.characterAlive()) return;
      copy = pool.GetDead();
      break;
    case kit::MotionEvent::Hit:
      if (sounds.hitWait >= std::numeric_limits<float>::denorm_min() || !sounds.characterAlive()) {
        return;
      }
      sounds.hitWait = kHitWait;
      copy = pool.GetDead();
      break;
  }
  // Still unset when the event matched no case or the pool gave nothing; `lastSound` then keeps
  // its earlier copy.
  if (!copy.isSet()) return;
  ShowAt(copy, sounds.transform().position());
  sounds.lastSound = copy;
}

void LevelHooks::firearmEffectsFirstFrame(kit::FirearmEffects& effects) {
  effects.poolManager = Locator::Get<PoolingManager>();
}

// Not a coroutine itself: it wraps `effects` in a Ref first, because a plain reference held across
// the wait could outlive the component.
engine::TimedRoutine LevelHooks::firearmEffect(kit::FirearmEffects& effects,
                                               kit::FirearmEffect kind, float delay,
                                               glm::vec3 position, glm::quat rotation) {
  return ShowFirearmEffect(engine::Ref<kit::FirearmEffects>(effects), kind, delay, position,
                           rotation);
}

}  // namespace game
