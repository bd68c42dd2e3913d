// Trigger volumes: each entry by a collider is reported once, to the enabled
// components of the trigger's object, at the step where the two begin to
// overlap; staying inside reports nothing more; a hidden or destroyed volume
// reports nothing and leaves the world; game code may destroy anything while
// it is told; a step learns the colliders and reports its contacts only
// through the host the engine hands it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/engine/Transform.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/kit/Rigidbody.h"
#include "platform/kit/SphereCollider.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"

namespace {

using engine::GameObject;
using engine::Ref;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// On contact: destroys, at once, whatever entered and its own object.
class Consumer : public engine::Component {
 protected:
  void onContact(engine::Collider& other) override {
    engine().destroyImmediate(other.gameObject());
    engine().destroyImmediate(gameObject());
  }
};

// On contact: drops a second volume right where the first one is.
class Spawner : public engine::Component {
 public:
  explicit Spawner(testing_support::Journal journal) : journal_(std::move(journal)) {}

 protected:
  void onContact(engine::Collider&) override {
    if (spawned_) return;
    spawned_ = true;
    Ref<GameObject> echo = engine().createObject("Echo");
    echo->transform().setPosition(transform().position());
    echo->addComponent<testing_support::HookJournal>(journal_, "Echo");
    auto volume = echo->addComponent<kit::SphereCollider>();
    volume->isTrigger = true;
  }

 private:
  testing_support::Journal journal_;
  bool spawned_ = false;
};

class PhysicsTriggerTest : public testing_support::EngineTest {
 protected:
  PhysicsTriggerTest() : world(kit::PhysicsWorld::install(*host)) {}

  // A trigger volume whose object writes down what enters it.
  Ref<GameObject> volume(const std::string& name, glm::vec3 at, float radius = 1.0f) {
    Ref<GameObject> object = make(name);
    object->transform().setPosition(at);
    object->addComponent<testing_support::HookJournal>(journal, name);
    auto collider = object->addComponent<kit::SphereCollider>();
    collider->radius = radius;
    collider->isTrigger = true;
    return object;
  }

  // A character-like body: a solid sphere with an undamped Rigidbody.
  Ref<GameObject> walker(const std::string& name, glm::vec3 at) {
    Ref<GameObject> object = make(name);
    object->transform().setPosition(at);
    object->addComponent<kit::SphereCollider>();
    object->addComponent<kit::Rigidbody>()->linearDamping = 0.0f;
    return object;
  }

  std::vector<std::string> contacts() const {
    std::vector<std::string> found;
    for (const std::string& line : *journal) {
      if (line.find(".contact:") != std::string::npos) found.push_back(line);
    }
    return found;
  }

  testing_support::Journal journal = testing_support::makeJournal();
  kit::PhysicsWorld& world;
};

TEST_F(PhysicsTriggerTest, EachEntryIsReportedOnceWhetherWalkedInOrTeleported) {
  enum class Way { Walk, Teleport };
  for (const Way way : {Way::Walk, Way::Teleport}) {
    SCOPED_TRACE(way == Way::Walk ? "walking" : "teleported");
    journal->clear();
    const float z = way == Way::Walk ? 0.0f : 50.0f;
    volume("Pickup", {5.0f, 0.0f, z});
    Ref<GameObject> hero = walker("Hero", {0.0f, 0.0f, z});
    auto moveTo = [&](float x) {
      if (way == Way::Walk) {
        const float from = hero->transform().position().x;
        hero->getComponent<kit::Rigidbody>()->setVelocity({(x - from) / 0.5f, 0.0f, 0.0f});
        host->runFor(0.5);
        hero->getComponent<kit::Rigidbody>()->setVelocity({0.0f, 0.0f, 0.0f});
      } else {
        hero->transform().setPosition({x, 0.0f, z});
      }
      host->runFor(0.5);  // and stay there a while
      EXPECT_NEAR(hero->transform().position().x, x, 0.01f) << "the volume must not block";
    };

    moveTo(5.0f);  // in
    EXPECT_EQ(contacts().size(), 1u);
    moveTo(5.8f);  // about inside
    EXPECT_EQ(contacts().size(), 1u);
    moveTo(10.0f);  // out
    moveTo(4.5f);   // in again
    EXPECT_THAT(contacts(), ElementsAre("Pickup.contact:Hero", "Pickup.contact:Hero"));
  }
}

TEST_F(PhysicsTriggerTest, TwoOverlappingVolumesAreEachToldOfTheOther) {
  volume("Still", {0.0f, 0.0f, 0.0f});
  Ref<GameObject> moving = volume("Moving", {10.0f, 0.0f, 0.0f});
  moving->addComponent<kit::Rigidbody>()->setKinematic(true);
  host->runFor(0.1);
  EXPECT_THAT(contacts(), IsEmpty());

  moving->transform().setPosition({1.5f, 0.0f, 0.0f});
  host->runFor(0.1);

  EXPECT_THAT(contacts(), UnorderedElementsAre("Still.contact:Moving", "Moving.contact:Still"));
}

TEST_F(PhysicsTriggerTest, ThingsWithoutARigidbodyNeverEnterEachOther) {
  volume("Pickup", {0.0f, 0.0f, 0.0f}, 2.0f);
  Ref<GameObject> crate = make("Crate");
  crate->addComponent<kit::SphereCollider>();  // a static obstacle inside the volume
  volume("Puddle", {1.0f, 0.0f, 0.0f});        // a static volume overlapping it
  host->runFor(0.2);
  crate->transform().setPosition({0.5f, 0.0f, 0.5f});
  host->runFor(0.2);
  EXPECT_THAT(contacts(), IsEmpty());

  walker("Hero", {0.0f, 0.0f, 1.5f});
  host->runFor(0.1);
  EXPECT_THAT(contacts(), ElementsAre("Pickup.contact:Hero"));
}

TEST_F(PhysicsTriggerTest, APausedBodyInsideAVolumeIsNotReportedAgainWhenItMovesOn) {
  volume("Pickup", {0.0f, 0.0f, 0.0f}, 2.0f);
  Ref<GameObject> grunt = walker("Grunt", {0.0f, 0.0f, 0.0f});
  host->runFor(0.1);
  ASSERT_EQ(contacts().size(), 1u);

  auto rigidbody = grunt->getComponent<kit::Rigidbody>();
  rigidbody->setKinematic(true);
  host->runFor(0.2);
  rigidbody->setKinematic(false);
  host->runFor(0.2);

  EXPECT_EQ(contacts().size(), 1u);
}

TEST_F(PhysicsTriggerTest, AHiddenVolumeLeavesTheWorldAndReportsWhoIsInsideWhenShownAgain) {
  Ref<GameObject> pickup = volume("Pickup", {5.0f, 0.0f, 0.0f});
  Ref<GameObject> hero = walker("Hero", {0.0f, 0.0f, 0.0f});
  host->runFor(0.1);
  ASSERT_EQ(world.bodyCount(), 2u);

  pickup->setActive(false);
  host->runFor(0.1);
  EXPECT_EQ(world.bodyCount(), 1u);
  hero->transform().setPosition({5.0f, 0.0f, 0.0f});
  host->runFor(0.2);
  EXPECT_THAT(contacts(), IsEmpty());

  pickup->setActive(true);
  host->runFor(0.1);
  EXPECT_EQ(world.bodyCount(), 2u);
  EXPECT_THAT(contacts(), ElementsAre("Pickup.contact:Hero"));
}

TEST_F(PhysicsTriggerTest, ADestroyedVolumeLeavesTheWorldAndReportsNothing) {
  Ref<GameObject> pickup = volume("Pickup", {5.0f, 0.0f, 0.0f});
  Ref<GameObject> hero = walker("Hero", {0.0f, 0.0f, 0.0f});
  host->runFor(0.1);

  host->destroy(*pickup);
  hero->transform().setPosition({5.0f, 0.0f, 0.0f});
  host->runFor(0.5);

  EXPECT_EQ(world.bodyCount(), 1u);
  EXPECT_THAT(contacts(), IsEmpty());
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(PhysicsTriggerTest, DestroyingBothSidesWhileBeingToldIsSafe) {
  // Two volumes on the same spot; the first one told destroys the hero and
  // itself, so the second one has no one left to hear about.
  Ref<GameObject> first = volume("First", {5.0f, 0.0f, 0.0f});
  first->addComponent<Consumer>();
  Ref<GameObject> second = volume("Second", {5.0f, 0.0f, 0.0f});
  Ref<GameObject> hero = walker("Hero", {0.0f, 0.0f, 0.0f});
  host->runFor(0.1);

  hero->transform().setPosition({5.0f, 0.0f, 0.0f});
  host->runFor(0.5);  // memory of the destroyed objects is released meanwhile

  EXPECT_FALSE(hero.exists());
  EXPECT_FALSE(first.exists());
  EXPECT_THAT(contacts(), ElementsAre("First.contact:Hero"));
  EXPECT_EQ(world.bodyCount(), 1u);
  EXPECT_THAT(errors(), IsEmpty());

  // The world goes on: a new walker still enters the remaining volume.
  walker("Other", {5.0f, 0.0f, 0.5f});
  host->runFor(0.1);
  EXPECT_THAT(contacts(), ElementsAre("First.contact:Hero", "Second.contact:Other"));
}

TEST_F(PhysicsTriggerTest, AVolumeCreatedDuringPlayReportsWhoIsAlreadyInside) {
  Ref<GameObject> pickup = volume("Pickup", {5.0f, 0.0f, 0.0f});
  pickup->addComponent<Spawner>(journal);
  Ref<GameObject> hero = walker("Hero", {0.0f, 0.0f, 0.0f});
  host->runFor(0.1);

  hero->transform().setPosition({5.0f, 0.0f, 0.0f});
  host->runFor(0.2);

  EXPECT_THAT(contacts(), ElementsAre("Pickup.contact:Hero", "Echo.contact:Hero"));
}

// The engine's side of a step, played by the test: it offers the engine's
// colliders and writes down the contacts instead of delivering them.
class RecordingStepHost final : public engine::PhysicsSystem::StepHost {
 public:
  explicit RecordingStepHost(const engine::Engine& engine) : engine_(engine) {}
  std::vector<Ref<engine::Collider>> colliders() const override {
    return engine_.findObjectsOfType<engine::Collider>(true);
  }
  void deliverContact(GameObject& trigger, engine::Collider& other) override {
    told.push_back(trigger.name() + "<-" + other.name());
  }
  std::vector<std::string> told;

 private:
  const engine::Engine& engine_;
};

TEST_F(PhysicsTriggerTest, AStepFindsTheCollidersAndReportsContactsOnlyThroughItsHost) {
  volume("Pickup", {0.0f, 0.0f, 0.0f}, 2.0f);
  walker("Hero", {0.5f, 0.0f, 0.0f});
  // A world the engine does not know: it learns the colliders from the host.
  kit::PhysicsWorld loose;
  RecordingStepHost stepHost(*host);

  loose.step(0.02f, stepHost);

  EXPECT_THAT(stepHost.told, ElementsAre("Pickup<-Hero"));
  EXPECT_EQ(loose.bodyCount(), 2u);
  EXPECT_THAT(contacts(), IsEmpty()) << "the world reached the engine itself";
}

}  // namespace
