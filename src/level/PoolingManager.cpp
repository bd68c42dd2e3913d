/*
 * Keeps a list of reusable object copies for each kind and lends them out, so a shot or effect
 * seldom needs a new object. onCreated fills the lists, and Get throws until that is done. A copy
 * counts as free while it is inactive: Get neither activates nor reserves it, so a caller must
 * activate what it got before the next draw, or that draw returns the same copy. Deactivating a
 * copy gives it back.
 */
#include "level/PoolingManager.h"

#include <array>
#include <stdexcept>
#include <string>

#include "core/Locator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MissingReferenceError.h"

namespace game {

void PoolingManager::onCreated() {
  Locator::Add(this, false);
  FillPool();
}

namespace {

using P = PoolingManager;

}  // namespace

// Pairs a kind with pointers to members, so the same filling and drawing code serves every kind.
// Some kinds borrow another's amount: with bulletPoolAmount at 20, BulletSFX also fills to 20.
const PoolingManager::Pool& PoolingManager::PoolOf(Kind kind) {
  // Every kind in the order of `Kind`: its template, the amount it fills to,
  // whether that amount is its own, its parent and its list.
  static constexpr std::array<Pool, kKindCount> kPools = {{
      {Kind::Bullet, &P::bullet, &P::bulletPoolAmount, true, &P::bulletPoolParent, &P::bulletList},
      {Kind::BulletSFX, &P::bulletSFX, &P::bulletPoolAmount, false, &P::bulletSFXPoolParent,
       &P::bulletSFXList},
      {Kind::FootStep, &P::footStep, &P::footStepsPoolAmount, true, &P::footStepsPoolParent,
       &P::footStepsList},
      {Kind::Landing, &P::landing, &P::landingPoolAmount, true, &P::landingPoolParent,
       &P::landingList},
      {Kind::Hit, &P::hit, &P::hitPoolAmount, true, &P::hitPoolParent, &P::hitList},
      {Kind::Dead, &P::dead, &P::deadPoolAmount, true, &P::deadPoolParent, &P::deadList},
      {Kind::Jump, &P::jump, &P::jumpPoolAmount, true, &P::jumpPoolParent, &P::jumpList},
      {Kind::Shell, &P::shell, &P::shellPoolAmount, true, &P::shellPoolParent, &P::shellList},
      {Kind::Effect, &P::effect, &P::effectPoolAmount, true, &P::effectPoolParent, &P::effectList},
      {Kind::BloodEffect, &P::bloodEffect, &P::bloodEffectPoolAmount, true,
       &P::bloodEffectPoolParent, &P::bloodEffectList},
      {Kind::Arrow, &P::arrowBullet, &P::arrowBulletPoolAmount, true, &P::arrowBulletPoolParent,
       &P::arrowBulletList},
      {Kind::HeavyBullet, &P::heavyBullet, &P::heavyBulletPoolAmount, true,
       &P::heavyBulletPoolParent, &P::heavyBulletList},
      {Kind::ArrowSFX, &P::arrowBulletSFX, &P::bulletPoolAmount, false,
       &P::arrowBulletSFXPoolParent, &P::arrowBulletSFXList},
      {Kind::HeavyBulletSFX, &P::heavyBulletSFX, &P::bulletPoolAmount, false,
       &P::heavyBulletSFXPoolParent, &P::heavyBulletSFXList},
      {Kind::EnergyBullet, &P::energyBullet, &P::energyBulletPoolAmount, true,
       &P::energyBulletPoolParent, &P::energyBulletList},
      {Kind::EnergyBulletSFX, &P::energyBulletSFX, &P::energyBulletPoolAmount, false,
       &P::energyBulletSFXPoolParent, &P::energyBulletSFXList},
      {Kind::LaserBullet, &P::laserBullet, &P::laserBulletPoolAmount, true,
       &P::laserBulletPoolParent, &P::laserBulletList},
      {Kind::LaserBulletSFX, &P::laserBulletSFX, &P::energyBulletPoolAmount, false,
       &P::laserBulletSFXPoolParent, &P::laserBulletSFXList},
      {Kind::VoidBullet, &P::voidBullet, &P::voidBulletPoolAmount, true, &P::voidBulletPoolParent,
       &P::voidBulletList},
      {Kind::VoidBulletSFX, &P::voidBulletSFX, &P::energyBulletPoolAmount, false,
       &P::voidBulletSFXPoolParent, &P::voidBulletSFXList},
  }};
  // The lookup below uses the kind's number as the row index, so a row out of order would hand out
  // another kind's objects; here it stops the build instead.
  static_assert(
      [] {
        for (std::size_t k = 0; k < kKindCount; ++k) {
          if (kPools[k].kind != static_cast<Kind>(k)) return false;
        }
        return true;
      }(),
      "the pools' table lists every kind once, in the order of Kind");
  const auto index = static_cast<std::size_t>(kind);
  // The cast to an unsigned type turns a negative value into a huge one, so this single test
  // covers both ends.
  if (index >= kPools.size()) {
    throw std::out_of_range("no pool of kind " + std::to_string(static_cast<int>(kind)));
  }
  return kPools[index];
}

PoolingManager::SceneFields PoolingManager::FieldsOf(Kind kind) {
  const Pool& pool = PoolOf(kind);
  // The amount is null for a kind that borrows its count, so a caller must test it before use.
  return {pool.original, pool.ownAmount ? pool.amount : nullptr, pool.parent};
}

engine::Ref<engine::GameObject> PoolingManager::MakeCopy(const Pool& pool) {
  // The copy keeps the template's inactive state: it starts idle.
  engine::Ref<engine::GameObject> copy =
      engine().instantiate(*(this->*pool.original), &(this->*pool.parent)->gameObject());
  (this->*pool.list).push_back(copy);
  return copy;
}

void PoolingManager::FillPool() {
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Pool& pool = PoolOf(static_cast<Kind>(k));
    // An amount of zero or less leaves the list empty, and the first Get then makes a copy.
    this->*pool.list = Copies();
    // The amount is read afresh before each copy.
    for (std::int32_t made = 0; made < this->*pool.amount; ++made) MakeCopy(pool);
  }
  // Set last, so a fill that throws part way leaves Get refusing.
  filled = true;
}

engine::Ref<engine::GameObject> PoolingManager::Get(Kind kind) {
  if (!filled) {
    throw engine::MissingReferenceError(engine::MissingReferenceError::Reason::Unassigned,
                                        "List<GameObject>");
  }
  const Pool& pool = PoolOf(kind);
  for (const engine::Ref<engine::GameObject>& copy : this->*pool.list) {
    if (!copy->activeInHierarchy()) return copy;
  }
  // Every copy is in use, so the pool grows: with 2 copies, both active, the third draw makes a
  // third, which stays in the list for later draws.
  return MakeCopy(pool);
}

// Holds free and active copies alike. A later Get may append to the list, so iterators into it
// must not be kept across draws.
const std::vector<engine::Ref<engine::GameObject>>& PoolingManager::List(Kind kind) const {
  return this->*PoolOf(kind).list;
}

}  // namespace game
