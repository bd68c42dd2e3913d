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
  // Adds the component while the object is inactive and activates it last, so isAlive is already
  // set when the actor appears. Otherwise a dead one would appear with the default value.
  Ref<kit::CombatActor> actor(const char* name, bool alive = true) {
    auto object = make(name);
    object->setActive(false);
    auto added = object->addComponent<kit::CombatActor>();
    added->isAlive = alive;
    object->setActive(true);
    return added;
  }

  // Returns a copy, so a check compares the list as it was at that moment.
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
  // The list is checked with no frame in between: death takes effect at once.
  hero->markDead();
  EXPECT_FALSE(hero->isAlive);
  EXPECT_THAT(listed(), ElementsAre(grunt));

  // The second call finds the actor alive and must not add it again. A revived actor joins at the
  // end, so hero now comes after grunt.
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
  // The removal is checked only after a frame, as destroy may wait for its end.
  host->tick();
  EXPECT_THAT(listed(), ElementsAre(hero));

  host.reset();  // the whole engine goes, and a new game starts with no actors
  // The old engine was reset first; assigning alone would build the new one while the old still
  // existed.
  host = std::make_unique<engine::Engine>();
  EXPECT_THAT(listed(), IsEmpty());
}

}  // namespace

namespace {

class CombatPlayersTest : public kit_testing::KitTest {
 protected:
  // The driver and its isPlayer flag come before the actor, so the flag is known when the actor
  // joins.
  Ref<kit::CombatActor> character(const char* name, bool player) {
    auto object = make(name);
    auto driver = object->addComponent<kit::CharacterDriver>();
    driver->isPlayer = player;
    return object->addComponent<kit::CombatActor>();
  }
  static std::vector<Ref<kit::CombatActor>> players() { return kit::CombatActor::players(); }
};

TEST_F(CombatPlayersTest, OnlyPlayerCharactersInTheOrderTheyJoinedAndDeathAndReviveFollow) {
  // Joins first, so the list must leave it out by its flag and not by its place.
  auto enemy = character("Enemy", false);
  auto first = character("First", true);
  auto second = character("Second", true);
  EXPECT_THAT(players(), ElementsAre(first, second));

  first->markDead();
  EXPECT_THAT(players(), ElementsAre(second));
  first->revive();
  EXPECT_THAT(players(), ElementsAre(second, first));
  // Destroyed at once, so no frame is needed before the check.
  host->destroyImmediate(second->gameObject());
  EXPECT_THAT(players(), ElementsAre(first));
}

TEST_F(CombatPlayersTest, ACharacterMadeThePlayerAfterJoiningIsListedByTheNextFrame) {
  auto late = character("Late", false);
  EXPECT_THAT(players(), IsEmpty());
  late->getComponent<kit::CharacterDriver>()->isPlayer = true;
  // Setting the flag tells the list nothing; it takes a frame for the change to be picked up.
  host->tick();
  EXPECT_THAT(players(), ElementsAre(late));
}

}  // namespace
