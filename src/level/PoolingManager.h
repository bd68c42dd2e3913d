// The level's object pools: copies of every short-lived kind (shots, their
// sounds, footsteps, landings, hits, deaths, jumps, shells, muzzle effects)
// made once at creation and handed out idle on request. A copy is idle while
// it is not active in the hierarchy; the pool never deactivates, removes or
// destroys a copy, and a getter never activates, moves or turns what it
// returns. A request with every copy busy adds one new copy.
//
// One per level scene, registered in the locator at creation; the copies
// live under the scene's parents and go with the scene. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace game {

class PoolingManager final : public engine::Component {
 public:
  // The twenty pool kinds, in the order of the getters.
  enum class Kind : std::int32_t {
    Bullet,
    BulletSFX,
    FootStep,
    Landing,
    Hit,
    Dead,
    Jump,
    Shell,
    Effect,
    BloodEffect,
    Arrow,
    HeavyBullet,
    ArrowSFX,
    HeavyBulletSFX,
    EnergyBullet,
    EnergyBulletSFX,
    LaserBullet,
    LaserBulletSFX,
    VoidBullet,
    VoidBulletSFX,
  };
  static constexpr std::size_t kKindCount = 20;

  PoolingManager() = default;
  PoolingManager(const PoolingManager&) = default;

  // Templates (kept inactive in the scene), fill amounts and parents. The
  // sound kinds have no amount of their own: bullet, arrow and heavy bullet
  // sounds fill to `bulletPoolAmount`; energy, laser and void bullet sounds
  // to `energyBulletPoolAmount`.
  engine::Ref<engine::GameObject> bullet;
  std::int32_t bulletPoolAmount = 0;
  engine::Ref<engine::Transform> bulletPoolParent;
  engine::Ref<engine::GameObject> bulletSFX;
  engine::Ref<engine::Transform> bulletSFXPoolParent;
  engine::Ref<engine::GameObject> footStep;
  std::int32_t footStepsPoolAmount = 0;
  engine::Ref<engine::Transform> footStepsPoolParent;
  engine::Ref<engine::GameObject> landing;
  std::int32_t landingPoolAmount = 0;
  engine::Ref<engine::Transform> landingPoolParent;
  engine::Ref<engine::GameObject> hit;
  std::int32_t hitPoolAmount = 0;
  engine::Ref<engine::Transform> hitPoolParent;
  engine::Ref<engine::GameObject> dead;
  std::int32_t deadPoolAmount = 0;
  engine::Ref<engine::Transform> deadPoolParent;
  engine::Ref<engine::GameObject> jump;
  std::int32_t jumpPoolAmount = 0;
  engine::Ref<engine::Transform> jumpPoolParent;
  engine::Ref<engine::GameObject> shell;
  std::int32_t shellPoolAmount = 0;
  engine::Ref<engine::Transform> shellPoolParent;
  engine::Ref<engine::GameObject> effect;
  std::int32_t effectPoolAmount = 0;
  engine::Ref<engine::Transform> effectPoolParent;
  engine::Ref<engine::GameObject> bloodEffect;
  std::int32_t bloodEffectPoolAmount = 0;
  engine::Ref<engine::Transform> bloodEffectPoolParent;
  engine::Ref<engine::GameObject> arrowBullet;
  std::int32_t arrowBulletPoolAmount = 0;
  engine::Ref<engine::Transform> arrowBulletPoolParent;
  engine::Ref<engine::GameObject> heavyBullet;
  std::int32_t heavyBulletPoolAmount = 0;
  engine::Ref<engine::Transform> heavyBulletPoolParent;
  engine::Ref<engine::GameObject> arrowBulletSFX;
  engine::Ref<engine::Transform> arrowBulletSFXPoolParent;
  engine::Ref<engine::GameObject> heavyBulletSFX;
  engine::Ref<engine::Transform> heavyBulletSFXPoolParent;
  engine::Ref<engine::GameObject> energyBullet;
  std::int32_t energyBulletPoolAmount = 0;
  engine::Ref<engine::Transform> energyBulletPoolParent;
  engine::Ref<engine::GameObject> energyBulletSFX;
  engine::Ref<engine::Transform> energyBulletSFXPoolParent;
  engine::Ref<engine::GameObject> laserBullet;
  std::int32_t laserBulletPoolAmount = 0;
  engine::Ref<engine::Transform> laserBulletPoolParent;
  engine::Ref<engine::GameObject> laserBulletSFX;
  engine::Ref<engine::Transform> laserBulletSFXPoolParent;
  engine::Ref<engine::GameObject> voidBullet;
  std::int32_t voidBulletPoolAmount = 0;
  engine::Ref<engine::Transform> voidBulletPoolParent;
  engine::Ref<engine::GameObject> voidBulletSFX;
  engine::Ref<engine::Transform> voidBulletSFXPoolParent;

  // Creates all twenty lists afresh and fills each to its amount.
  void FillPool();

  // An idle copy of the kind (a new one when every copy is busy). Throws a
  // missing-reference error before FillPool has run.
  engine::Ref<engine::GameObject> Get(Kind kind);
  // The copies of a kind made so far, oldest first.
  const std::vector<engine::Ref<engine::GameObject>>& List(Kind kind) const;

  engine::Ref<engine::GameObject> GetBullet() { return Get(Kind::Bullet); }
  engine::Ref<engine::GameObject> GetBulletSFX() { return Get(Kind::BulletSFX); }
  engine::Ref<engine::GameObject> GetFootStep() { return Get(Kind::FootStep); }
  engine::Ref<engine::GameObject> GetLanding() { return Get(Kind::Landing); }
  engine::Ref<engine::GameObject> GetHit() { return Get(Kind::Hit); }
  engine::Ref<engine::GameObject> GetDead() { return Get(Kind::Dead); }
  engine::Ref<engine::GameObject> GetJump() { return Get(Kind::Jump); }
  engine::Ref<engine::GameObject> GetShell() { return Get(Kind::Shell); }
  engine::Ref<engine::GameObject> GetEffect() { return Get(Kind::Effect); }
  engine::Ref<engine::GameObject> GetBloodEffect() { return Get(Kind::BloodEffect); }
  engine::Ref<engine::GameObject> GetArrow() { return Get(Kind::Arrow); }
  engine::Ref<engine::GameObject> GetHeavyBullet() { return Get(Kind::HeavyBullet); }
  engine::Ref<engine::GameObject> GetArrowSFX() { return Get(Kind::ArrowSFX); }
  engine::Ref<engine::GameObject> GetHeavyBulletSFX() { return Get(Kind::HeavyBulletSFX); }
  engine::Ref<engine::GameObject> GetEnergyBullet() { return Get(Kind::EnergyBullet); }
  engine::Ref<engine::GameObject> GetEnergyBulletSFX() { return Get(Kind::EnergyBulletSFX); }
  engine::Ref<engine::GameObject> GetLaserBullet() { return Get(Kind::LaserBullet); }
  engine::Ref<engine::GameObject> GetLaserBulletSFX() { return Get(Kind::LaserBulletSFX); }
  engine::Ref<engine::GameObject> GetVoidBullet() { return Get(Kind::VoidBullet); }
  engine::Ref<engine::GameObject> GetVoidBulletSFX() { return Get(Kind::VoidBulletSFX); }

  // Where a kind's scene values are kept: its template, its fill amount
  // (none for the sound kinds, which fill to their shot's) and the parent
  // of its copies. The scene's builder sets them through these.
  struct SceneFields {
    engine::Ref<engine::GameObject> PoolingManager::*original;
    std::int32_t PoolingManager::*ownAmount;  // nullptr for the sound kinds
    engine::Ref<engine::Transform> PoolingManager::*parent;
  };
  static SceneFields FieldsOf(Kind kind);

 protected:
  void onCreated() override;

 private:
  using Copies = std::vector<engine::Ref<engine::GameObject>>;

  // One kind's fields, in the table of every kind (`PoolingManager.cpp`),
  // the one place that ties a kind to its fields.
  struct Pool {
    Kind kind;
    engine::Ref<engine::GameObject> PoolingManager::*original;
    std::int32_t PoolingManager::*amount;  // the amount it fills to
    bool ownAmount;                        // false: another kind's amount
    engine::Ref<engine::Transform> PoolingManager::*parent;
    Copies PoolingManager::*list;
  };
  static const Pool& PoolOf(Kind kind);
  engine::Ref<engine::GameObject> MakeCopy(const Pool& pool);

  Copies bulletList;
  Copies bulletSFXList;
  Copies footStepsList;
  Copies landingList;
  Copies hitList;
  Copies deadList;
  Copies jumpList;
  Copies shellList;
  Copies effectList;
  Copies bloodEffectList;
  Copies arrowBulletList;
  Copies heavyBulletList;
  Copies arrowBulletSFXList;
  Copies heavyBulletSFXList;
  Copies energyBulletList;
  Copies energyBulletSFXList;
  Copies laserBulletList;
  Copies laserBulletSFXList;
  Copies voidBulletList;
  Copies voidBulletSFXList;
  bool filled = false;
};

}  // namespace game
