/*
 * Maps each kind to its template, amount, parent and list in one place, PoolOf, so that filling,
 * handing out and listing share the same code for all kinds. Creation registers the manager and
 * fills every pool; after that Get searches a list for an idle copy and falls back on MakeCopy,
 * which appends to it. The filled flag guards Get against use before the first fill has finished.
 */
#include "level/PoolingManager.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MissingReferenceError.h"

namespace game {

void PoolingManager::onCreated() {
  Locator::Add(this, false);
  FillPool();
}

// Self may be const or not, and the list pointer follows it, so List can read through a const
// manager while FillPool and Get can change the list. The result points into the manager and must
// not outlive it.
template <typename Self>
auto PoolingManager::PoolOf(Self& self, Kind kind) {
  using List = std::conditional_t<std::is_const_v<Self>, const Copies, Copies>;
  using Result = Pool<List>;
  // A new kind needs a case here and a higher kKindCount, or FillPool will not reach it.
  switch (kind) {
    case Kind::Bullet:
      return Result{&self.bullet, &self.bulletPoolAmount, &self.bulletPoolParent, &self.bulletList};
    case Kind::BulletSFX:
      return Result{&self.bulletSFX, &self.bulletPoolAmount, &self.bulletSFXPoolParent,
                    &self.bulletSFXList};
    case Kind::FootStep:
      return Result{&self.footStep, &self.footStepsPoolAmount, &self.footStepsPoolParent,
                    &self.footStepsList};
    case Kind::Landing:
      return Result{&self.landing, &self.landingPoolAmount, &self.landingPoolParent,
                    &self.landingList};
    case Kind::Hit:
      return Result{&self.hit, &self.hitPoolAmount, &self.hitPoolParent, &self.hitList};
    case Kind::Dead:
      return Result{&self.dead, &self.deadPoolAmount, &self.deadPoolParent, &self.deadList};
    case Kind::Jump:
      return Result{&self.jump, &self.jumpPoolAmount, &self.jumpPoolParent, &self.jumpList};
    case Kind::Shell:
      return Result{&self.shell, &self.shellPoolAmount, &self.shellPoolParent, &self.shellList};
    case Kind::Effect:
      return Result{&self.effect, &self.effectPoolAmount, &self.effectPoolParent, &self.effectList};
    case Kind::BloodEffect:
      return Result{&self.bloodEffect, &self.bloodEffectPoolAmount, &self.bloodEffectPoolParent,
                    &self.bloodEffectList};
    case Kind::Arrow:
      return Result{&self.arrowBullet, &self.arrowBulletPoolAmount, &self.arrowBulletPoolParent,
                    &self.arrowBulletList};
    case Kind::HeavyBullet:
      return Result{&self.heavyBullet, &self.heavyBulletPoolAmount, &self.heavyBulletPoolParent,
                    &self.heavyBulletList};
    case Kind::ArrowSFX:
      return Result{&self.arrowBulletSFX, &self.bulletPoolAmount, &self.arrowBulletSFXPoolParent,
                    &self.arrowBulletSFXList};
    case Kind::HeavyBulletSFX:
      return Result{&self.heavyBulletSFX, &self.bulletPoolAmount, &self.heavyBulletSFXPoolParent,
                    &self.heavyBulletSFXList};
    case Kind::EnergyBullet:
      return Result{&self.energyBullet, &self.energyBulletPoolAmount, &self.energyBulletPoolParent,
                    &self.energyBulletList};
    case Kind::EnergyBulletSFX:
      return Result{&self.energyBulletSFX, &self.energyBulletPoolAmount,
                    &self.energyBulletSFXPoolParent, &self.energyBulletSFXList};
    case Kind::LaserBullet:
      return Result{&self.laserBullet, &self.laserBulletPoolAmount, &self.laserBulletPoolParent,
                    &self.laserBulletList};
    case Kind::LaserBulletSFX:
      return Result{&self.laserBulletSFX, &self.energyBulletPoolAmount,
                    &self.laserBulletSFXPoolParent, &self.laserBulletSFXList};
    case Kind::VoidBullet:
      return Result{&self.voidBullet, &self.voidBulletPoolAmount, &self.voidBulletPoolParent,
                    &self.voidBulletList};
    case Kind::VoidBulletSFX:
      return Result{&self.voidBulletSFX, &self.energyBulletPoolAmount,
                    &self.voidBulletSFXPoolParent, &self.voidBulletSFXList};
  }
  // Reached only by a value outside the enumeration, such as 20 cast to Kind.
  throw std::out_of_range("no pool of kind " + std::to_string(static_cast<int>(kind)));
}

// Template and parent must both be set, as both are dereferenced. Appending can reallocate the
// list, which invalidates iterators and element references taken from List.
engine::Ref<engine::GameObject> PoolingManager::MakeCopy(const Pool<Copies>& pool) {
  // The copy keeps the template's inactive state: it starts idle.
  engine::Ref<engine::GameObject> copy =
      engine().instantiate(**pool.original, &(*pool.parent)->gameObject());
  pool.list->push_back(copy);
  return copy;
}

// An amount of zero or less leaves the list empty without touching the template or parent; the
// first Get then makes the first copy. A second run starts new lists and leaves the earlier copies
// in the scene, no longer handed out.
void PoolingManager::FillPool() {
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Pool<Copies> pool = PoolOf(*this, static_cast<Kind>(k));
    *pool.list = Copies();
    // The amount is read afresh before each copy.
    for (std::int32_t made = 0; made < *pool.amount; ++made) MakeCopy(pool);
  }
  // Set last, so a first fill that throws leaves Get refusing requests.
  filled = true;
}

// Nothing marks the result as taken: until the caller activates it, another request for the kind
// returns the same copy. With three copies and the first two active, the third is returned; with
// all three active, a fourth is added and stays in the pool.
engine::Ref<engine::GameObject> PoolingManager::Get(Kind kind) {
  if (!filled) {
    throw engine::MissingReferenceError(engine::MissingReferenceError::Reason::Unassigned,
                                        "List<GameObject>");
  }
  const Pool<Copies> pool = PoolOf(*this, kind);
  for (const engine::Ref<engine::GameObject>& copy : *pool.list) {
    // A copy under an inactive parent also counts as idle, whatever its own state.
    if (!copy->activeInHierarchy()) return copy;
  }
  return MakeCopy(pool);
}

const std::vector<engine::Ref<engine::GameObject>>& PoolingManager::List(Kind kind) const {
  return *PoolOf(*this, kind).list;
}

}  // namespace game
