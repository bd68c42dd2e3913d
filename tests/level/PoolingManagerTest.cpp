/*
 * Checks pools of ready-made copies, one list per kind, from which a getter hands out the first
 * copy that is not active in the scene. loadPools sets the amounts while the scene is being built,
 * and the manager fills its lists on creation. A getter leaves the copy inactive, so a caller that
 * doesn't activate it gets the same one again. When no copy is idle, the list grows by one.
 * FieldsOf and kPoolFields tie each kind to its template, parent and getter, so one loop can cover
 * them all.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Locator.h"
#include "level/LevelFixture.h"
#include "level/PoolingManager.h"
#include "platform/engine/MissingReferenceError.h"

namespace level_testing {
namespace {

class PoolingManagerTest : public LevelFixture {
 protected:
  // A level whose pools are filled to `amount` copies each, unless `tune`
  // changes the scene values first.
  void loadPools(std::int32_t amount,
                 const std::function<void(game::PoolingManager&)>& tune = nullptr) {
    loadScene([&] {
      pool = makePools(amount);
      // The amounts have to be changed inside the scene callback: the lists are filled when the
      // manager is created with the scene, and a later change waits for FillPool.
      if (tune) tune(*pool);
    });
  }

  Ref<GameObject> originalOf(Kind kind) const { return (*pool).*FieldsOf(kind).original; }
  GameObject& parentOf(Kind kind) const { return ((*pool).*FieldsOf(kind).parent)->gameObject(); }

  Ref<game::PoolingManager> pool;
};

TEST_F(PoolingManagerTest, CreationRegistersAndFillsEveryKindToItsOwnAmountField) {
  // A distinct amount per amount field, so a kind filled from the wrong one shows.
  loadPools(0, [](game::PoolingManager& p) {
    p.bulletPoolAmount = 3;
    p.footStepsPoolAmount = 4;
    p.landingPoolAmount = 5;
    p.hitPoolAmount = 6;
    p.deadPoolAmount = 7;
    p.jumpPoolAmount = 8;
    p.shellPoolAmount = 9;
    p.effectPoolAmount = 10;
    p.bloodEffectPoolAmount = 11;
    p.arrowBulletPoolAmount = 12;
    p.heavyBulletPoolAmount = 13;
    p.energyBulletPoolAmount = 2;
    p.laserBulletPoolAmount = 14;
    p.voidBulletPoolAmount = 15;
  });
  ASSERT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(game::Locator::Get<game::PoolingManager>(), pool);

  // The SFX kinds share amount fields. BulletSFX, ArrowSFX and HeavyBulletSFX take
  // bulletPoolAmount, here 3; the energy, laser and void ones take energyBulletPoolAmount, here 2.
  // That is why LaserBullet gets 14 copies and LaserBulletSFX gets 2.
  const std::map<Kind, std::size_t> expected = {
      {Kind::Bullet, 3},       {Kind::BulletSFX, 3},
      {Kind::FootStep, 4},     {Kind::Landing, 5},
      {Kind::Hit, 6},          {Kind::Dead, 7},
      {Kind::Jump, 8},         {Kind::Shell, 9},
      {Kind::Effect, 10},      {Kind::BloodEffect, 11},
      {Kind::Arrow, 12},       {Kind::HeavyBullet, 13},
      {Kind::ArrowSFX, 3},     {Kind::HeavyBulletSFX, 3},
      {Kind::EnergyBullet, 2}, {Kind::EnergyBulletSFX, 2},
      {Kind::LaserBullet, 14}, {Kind::LaserBulletSFX, 2},
      {Kind::VoidBullet, 15},  {Kind::VoidBulletSFX, 2},
  };
  // A map drops repeated keys, so a matching size means no kind was listed twice, and a newly
  // added kind fails here until it has a row.
  ASSERT_EQ(expected.size(), game::PoolingManager::kKindCount);
  for (const auto& [kind, amount] : expected) {
    const PoolFields& fields = FieldsOf(kind);
    SCOPED_TRACE(fields.name);
    const auto& copies = pool->List(kind);
    ASSERT_EQ(copies.size(), amount);
    for (const Ref<GameObject>& copy : copies) {
      EXPECT_NE(copy, originalOf(kind));
      EXPECT_EQ(copy->name(), fields.name);  // a copy of this kind's template
      EXPECT_EQ(copy->parent(), Ref<GameObject>(parentOf(kind)));
      EXPECT_FALSE(copy->activeSelf());  // keeps the template's inactive state
    }
  }
}

TEST_F(PoolingManagerTest, EachGetterDrawsFromItsOwnKind) {
  loadPools(1);
  for (const PoolFields& fields : kPoolFields) {
    SCOPED_TRACE(fields.name);
    Ref<GameObject> drawn = ((*pool).*fields.getter)();
    // The size is checked after the draw: still 1 means the getter reused the idle copy instead of
    // growing the list.
    ASSERT_EQ(pool->List(fields.kind).size(), 1u);
    EXPECT_EQ(drawn, pool->List(fields.kind).front());
  }
}

TEST_F(PoolingManagerTest, GettersReuseTheFirstIdleCopyAndNeverActivateOrMoveIt) {
  loadPools(3);
  const auto& copies = pool->List(Kind::Bullet);
  copies[1]->transform().setPosition({4.0f, 5.0f, 6.0f});
  copies[0]->setActive(true);

  Ref<GameObject> drawn = pool->GetBullet();
  EXPECT_EQ(drawn, copies[1]);
  EXPECT_FALSE(drawn->activeSelf());
  EXPECT_EQ(drawn->transform().position(), glm::vec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(pool->GetBullet(), copies[1]);  // still idle: the same copy again

  // Once the first copy is idle again it wins over the second: the search starts at the front, not
  // where the last one ended.
  copies[0]->setActive(false);
  EXPECT_EQ(pool->GetBullet(), copies[0]);
  EXPECT_EQ(copies.size(), 3u);
}

TEST_F(PoolingManagerTest, EveryCopyBusyAddsExactlyOneNewCopyUnderTheParent) {
  loadPools(3);
  for (const Ref<GameObject>& copy : pool->List(Kind::Bullet)) copy->setActive(true);

  Ref<GameObject> drawn = pool->GetBullet();
  const auto& copies = pool->List(Kind::Bullet);
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(drawn, copies.back());
  EXPECT_EQ(drawn->parent(), Ref<GameObject>(parentOf(Kind::Bullet)));
  EXPECT_EQ(drawn->name(), "bullet");
  EXPECT_FALSE(drawn->activeSelf());
  // Still idle, so the next request takes it rather than growing again.
  EXPECT_EQ(pool->GetBullet(), drawn);
  EXPECT_EQ(copies.size(), 4u);
}

TEST_F(PoolingManagerTest, CopyUnderAnInactiveParentCountsAsIdle) {
  loadPools(2);
  const auto& copies = pool->List(Kind::Hit);
  copies[0]->setActive(true);
  parentOf(Kind::Hit).setActive(false);
  // The copy is active itself but its parent is not, so it isn't active in the hierarchy, and that
  // is the state the getter goes by.
  EXPECT_EQ(pool->GetHit(), copies[0]);
}

TEST_F(PoolingManagerTest, AmountOfZeroOrLessStartsEmptyAndTheFirstRequestMakesACopy) {
  loadPools(0, [](game::PoolingManager& p) { p.shellPoolAmount = -2; });
  EXPECT_TRUE(pool->List(Kind::Shell).empty());
  EXPECT_TRUE(pool->List(Kind::Jump).empty());

  Ref<GameObject> drawn = pool->GetShell();
  ASSERT_EQ(pool->List(Kind::Shell).size(), 1u);
  EXPECT_EQ(drawn->name(), "shell");
}

TEST_F(PoolingManagerTest, RefillingStartsEveryListAfresh) {
  loadPools(2);
  // One copy is made busy, so the old list holds 2 copies, one of them active. After the refill
  // the list holds just 1 inactive copy; appending would give 3.
  pool->List(Kind::Dead)[0]->setActive(true);
  pool->GetDead();
  pool->deadPoolAmount = 1;
  pool->FillPool();
  ASSERT_EQ(pool->List(Kind::Dead).size(), 1u);
  EXPECT_FALSE(pool->List(Kind::Dead)[0]->activeSelf());
}

TEST_F(PoolingManagerTest, TemplateLeftEmptyFailsAtTheFirstCopy) {
  loadPools(1, [](game::PoolingManager& p) { p.landing = nullptr; });
  // The failure during creation is collected in errors() and does not escape loadPools.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors().front().find("GameObject"), std::string::npos) << errors().front();
}

TEST_F(PoolingManagerTest, RequestBeforeAnyFillFails) {
  Ref<GameObject> holder = make("Loose");
  holder->setActive(false);
  // Outside a level scene there is no locator, so creation itself fails and
  // the pools are never filled.
  Ref<game::PoolingManager> loose = holder->addComponent<game::PoolingManager>();
  // The getter is called directly here, so its exception reaches the test itself.
  EXPECT_THROW(loose->GetBullet(), engine::MissingReferenceError);
}

}  // namespace
}  // namespace level_testing
