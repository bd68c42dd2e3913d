// Copying a template hierarchy: active flags, placement, and references
// inside the copy pointing at the copy's own parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"
#include "support/RecycledMemory.h"

using ::testing::ElementsAre;

namespace {

struct Muzzle : engine::Component {};

// Holds one reference of each kind the copier must tell apart, plus a plain value that is simply
// copied.
struct Gun : engine::Component {
  engine::Ref<Muzzle> muzzle;             // inside the template
  engine::Ref<engine::GameObject> owner;  // outside the template
  // References inside a container have to be redirected as well, not just those that are direct
  // members.
  std::vector<engine::Ref<engine::GameObject>> parts;
  int rounds = 3;
};

// The default constructor must be spelled out, because declaring the deleted copy constructor
// suppresses the implicit one and addComponent<NotCopyable>() needs it.
struct NotCopyable : engine::Component {
  NotCopyable() = default;
  NotCopyable(const NotCopyable&) = delete;
};

class InstantiateTest : public testing_support::EngineTest {};

TEST_F(InstantiateTest, CopyKeepsActiveFlagsPlacementAndValues) {
  auto pool = make("Pool");
  auto bullet = make("Bullet");
  bullet->setActive(false);
  bullet->transform().setLocalPosition({1, 2, 3});
  bullet->setLayer(8);
  bullet->addComponent<Gun>()->rounds = 9;

  // The template itself has no parent; the pool is given as the copy's parent. The local position
  // stays (1, 2, 3), now relative to the pool.
  auto copy = host->instantiate(*bullet, pool.tryGet());
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->parent(), pool);
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->getComponent<Gun>()->rounds, 9);
  // The values agree but the component must be a different one, or changing the copy would change
  // the template.
  EXPECT_NE(copy->getComponent<Gun>(), bullet->getComponent<Gun>());
}

TEST_F(InstantiateTest, RefsIntoTheTemplatePointAtTheCopyAndOthersStay) {
  auto player = make("Player");
  auto gunObject = make("Gun");
  auto muzzleObject = make("Muzzle", gunObject.tryGet());
  auto gun = gunObject->addComponent<Gun>();
  gun->muzzle = muzzleObject->addComponent<Muzzle>();
  gun->owner = player;
  // Includes the template's root as well as a child, so both have to be replaced by their
  // counterparts in the copy.
  gun->parts = {gunObject, muzzleObject};

  auto copy = host->instantiate(*gunObject);
  auto copiedGun = copy->getComponent<Gun>();
  auto copiedMuzzle = copy->child(0).getComponent<Muzzle>();
  EXPECT_EQ(copiedGun->muzzle, copiedMuzzle);
  EXPECT_EQ(copiedGun->owner, player);
  // The elements keep their order while each one moves from the template's object to the matching
  // object of the copy.
  EXPECT_THAT(copiedGun->parts,
              ElementsAre(copy, engine::Ref<engine::GameObject>(&copy->child(0))));
  EXPECT_EQ(gun->muzzle->gameObject().parent(), gunObject) << "the template is untouched";
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateIsCreatedButNotEnabled) {
  auto journal = testing_support::makeJournal();
  auto templ = make("Template");
  templ->setActive(false);
  templ->addComponent<testing_support::HookJournal>(journal, "template");
  // Drops what the template itself recorded when it was set up, leaving the copy's hooks alone in
  // the journal.
  journal->clear();
  auto copy = host->instantiate(*templ);
  EXPECT_THAT(*journal, ElementsAre("template.created"));
  // Activation adds just the enabled hook; the created hook ran at the copy and is not repeated.
  copy->setActive(true);
  EXPECT_THAT(*journal, ElementsAre("template.created", "template.enabled"));
}

TEST_F(InstantiateTest, TemplateWithAComponentThatCannotBeCopiedIsRefusedWhole) {
  auto templ = make("Template");
  // The component that cannot be copied sits on a child, so the root alone gives no warning. An
  // equal object count afterwards shows that no half-made copy stays behind.
  make("Inner", templ.tryGet())->addComponent<NotCopyable>();
  const std::size_t before = host->livingObjectCount();
  EXPECT_THROW(host->instantiate(*templ), std::logic_error);
  EXPECT_EQ(host->livingObjectCount(), before);
}

TEST_F(InstantiateTest, DestroyedTemplateRaisesAMissingReference) {
  auto templ = make("Template");
  host->destroyImmediate(*templ);
  // The dead reference is followed inside the macro, so the test holds whether the dereference or
  // instantiate raises the error.
  EXPECT_THROW(host->instantiate(*templ), engine::MissingReferenceError);
}

}  // namespace

namespace {

// A part whose memory goes straight to the next one made.
struct RecycledPart : engine::Component, testing_support::RecycledMemory<RecycledPart> {};

struct Holder : engine::Component {
  engine::Ref<RecycledPart> part;
};

// The address is kept as a plain number because it has to be compared after the object at that
// place is gone.
std::uintptr_t addressOf(const engine::Ref<RecycledPart>& part) {
  return reinterpret_cast<std::uintptr_t>(part.tryGet());
}

TEST_F(InstantiateTest, ARefToADeadObjectStaysDeadWhenATemplatePartNowLivesInItsMemory) {
  auto templ = make("Template");
  auto holder = templ->addComponent<Holder>();
  holder->part = make("Elsewhere")->addComponent<RecycledPart>();
  // Read before the destruction, while the reference can still give out the pointer.
  const std::uintptr_t address = addressOf(holder->part);
  host->destroy(holder->part->gameObject());
  host->tick();  // destroyed and released

  engine::Ref<RecycledPart> inside;
  // Adds parts to the template until one is built at the remembered address, at most sixteen.
  // Earlier parts simply stay in the template and do not disturb the checks.
  for (int attempt = 0; attempt < 16 && addressOf(inside) != address; ++attempt) {
    inside = make("Part", templ.tryGet())->addComponent<RecycledPart>();
  }
  ASSERT_TRUE(inside.exists());
  // Without the reused address the rest would pass for the wrong reason, so the test stops here.
  ASSERT_EQ(addressOf(inside), address) << "no template part was built in the released memory";

  // The trap is now set: the holder's dead reference and a live part of the template share one
  // address. A copier that matched references by address alone would revive it and point it at the
  // new part's copy.
  auto copy = host->instantiate(*templ);
  const engine::Ref<Holder> copiedHolder = copy->getComponent<Holder>();
  // Being set and existing are two questions: the reference still remembers a target, but that
  // target is dead.
  EXPECT_TRUE(copiedHolder->part.isSet());
  EXPECT_FALSE(copiedHolder->part.exists()) << "still the destroyed part, not a copy of a new one";
  EXPECT_EQ(copiedHolder->part, holder->part);
  EXPECT_FALSE(copiedHolder->part.refersTo(*inside));
}

}  // namespace
