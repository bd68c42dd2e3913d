// The list of actors the AI looks through: who is in it, in which order, and
// how death, revive and destruction change it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "KitTest.h"

namespace {

using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CombatActorTest : public kit_testing::KitTest {
 protected:
  Ref<kit::CombatActor> actor(const char* name, bool alive = true) {
    auto object = make(name);
    object->setActive(false);
    auto added = object->addComponent<kit::CombatActor>();
    added->isAlive = alive;
    object->setActive(true);
    return added;
  }

  static std::vector<Ref<kit::CombatActor>> listed() { return kit::CombatActor::actors(); }
};

TEST_F(CombatActorTest, LivingActorsJoinInTheOrderTheyAppearAndDeadOnesDoNot) {
  auto first = actor("First");
  auto corpse = actor("Corpse", false);
  auto second = actor("Second");
  EXPECT_THAT(listed(), ElementsAre(first, second));
}

TEST_F(CombatActorTest, DeathTakesAnActorOutAndReviveBringsItBackOnce) {
  auto hero = actor("Hero");
  auto grunt = actor("Grunt");
  hero->markDead();
  EXPECT_FALSE(hero->isAlive);
  EXPECT_THAT(listed(), ElementsAre(grunt));

  hero->revive();
  hero->revive();
  EXPECT_TRUE(hero->isAlive);
  EXPECT_THAT(listed(), ElementsAre(grunt, hero));
}

TEST_F(CombatActorTest, ShowingAnActorAgainDoesNotListItTwice) {
  auto hero = actor("Hero");
  hero->gameObject().setActive(false);
  hero->gameObject().setActive(true);
  EXPECT_THAT(listed(), ElementsAre(hero));
}

TEST_F(CombatActorTest, DestroyedActorsLeaveTheList) {
  auto hero = actor("Hero");
  auto grunt = actor("Grunt");
  host->destroy(grunt->gameObject());
  host->tick();
  EXPECT_THAT(listed(), ElementsAre(hero));

  host.reset();  // the whole engine goes
  EXPECT_THAT(listed(), IsEmpty());
}

}  // namespace
