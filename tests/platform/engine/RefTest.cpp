// References to destroyed objects report absent everywhere and fail loudly.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/MissingReferenceError.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "support/RecycledMemory.h"

namespace {

struct Marker : engine::Component {
  int value = 7;
};
// Adds nothing to Marker; it exists so that lookup by exact type can be told apart from lookup by
// base type.
struct Special : Marker {};

// A component whose memory goes straight to the next one made.
struct Recycled : engine::Component, testing_support::RecycledMemory<Recycled> {
  int value = 0;
};

// Kept as an integer so it can still be compared after the object has been freed. It must be read
// while the object is alive, because tryGet gives null afterwards.
std::uintptr_t addressOf(const engine::Ref<Recycled>& ref) {
  return reinterpret_cast<std::uintptr_t>(ref.tryGet());
}

class RefTest : public testing_support::EngineTest {
 protected:
  // Destroys `ref`'s object, ends the frame so the host frees it, then makes
  // new objects until a Recycled lands where the old one lived (or gives up).
  engine::Ref<Recycled> destroyAndReuse(const engine::Ref<Recycled>& ref) {
    const std::uintptr_t address = addressOf(ref);
    host->destroy(ref->gameObject());
    host->tick();  // destroyed and released
    for (int attempt = 0; attempt < 16; ++attempt) {
      // Objects from failed attempts stay alive in the engine although their Refs are dropped, so
      // each attempt has to take different memory.
      engine::Ref<Recycled> fresh = make("Fresh")->addComponent<Recycled>();
      if (addressOf(fresh) == address) return fresh;
    }
    // An empty Ref means the memory was never reused. Callers assert on this first, since their
    // identity checks would prove nothing with two different addresses.
    return {};
  }
};

// Records the Refs a copy of a hierarchy sees, as the engine's instantiation does.
class CountingCloneContext final : public engine::CloneContext {
 public:
  // Active from construction to destruction, so the scope of the variable decides which Ref copies
  // are counted.
  CountingCloneContext() { setActive(this); }
  ~CountingCloneContext() override { setActive(nullptr); }
  void refCopied(engine::RefBase*) override { ++copied; }
  void refDestroyed(engine::RefBase*) override { ++destroyed; }
  int copied = 0;
  int destroyed = 0;
};

TEST_F(RefTest, EveryCopyReportsAbsentTheMomentTheObjectIsDestroyed) {
  auto object = make("Thing");
  engine::Ref<Marker> marker = object->addComponent<Marker>();
  engine::Ref<Marker> copy = marker;
  engine::Ref<engine::GameObject> objectCopy = object;
  host->destroyImmediate(*object);
  EXPECT_FALSE(marker.exists());
  EXPECT_FALSE(copy);
  EXPECT_TRUE(objectCopy == nullptr);
  // isSet stays true after destruction, which separates a Ref whose object is gone from one that
  // was never assigned. The next test relies on the same difference for its error reasons.
  EXPECT_TRUE(marker.isSet()) << "set, but absent";
}

TEST_F(RefTest, UsingAnAbsentOrUnsetRefRaisesAnErrorNamingTheType) {
  engine::Ref<Marker> unset;
  auto object = make("Thing");
  engine::Ref<Marker> destroyed = object->addComponent<Marker>();
  host->destroyImmediate(*object);

  struct Case {
    engine::Ref<Marker> ref;
    engine::MissingReferenceError::Reason reason;
  };
  for (const Case& c : {Case{unset, engine::MissingReferenceError::Reason::Unassigned},
                        Case{destroyed, engine::MissingReferenceError::Reason::Destroyed}}) {
    // The arrow operator itself must throw, before value is read. Both cases go through the same
    // access and differ only in the reason the error carries.
    try {
      (void)c.ref->value;
      FAIL() << "expected a missing-reference error";
    } catch (const engine::MissingReferenceError& error) {
      EXPECT_EQ(error.reason(), c.reason);
      EXPECT_NE(std::string(error.what()).find("Marker"), std::string::npos) << error.what();
    }
  }
}

TEST_F(RefTest, DestroyedObjectIsAbsentBeforeAndAfterItsMemoryIsReleased) {
  auto object = make("Thing");
  engine::Ref<Marker> marker = object->addComponent<Marker>();
  host->destroy(*object);
  EXPECT_TRUE(marker.exists()) << "a deferred destroy waits for the end of the frame";
  host->tick();  // destroyed and released
  EXPECT_FALSE(marker.exists());
  EXPECT_EQ(marker.tryGet(), nullptr);
  // The host counts nothing as living after the tick: the object, its transform and the marker
  // have all been released, not just hidden from Refs.
  EXPECT_EQ(host->livingObjectCount(), 0u);
}

TEST_F(RefTest, DestroyingOneComponentLeavesItsObjectAndSiblings) {
  auto object = make("Thing");
  auto a = object->addComponent<Marker>();
  auto b = object->addComponent<Special>();
  // Passing a component instead of its object limits the destruction to that component.
  host->destroyImmediate(*a);
  host->tick();
  EXPECT_FALSE(a.exists());
  EXPECT_TRUE(b.exists());
  // The surviving Special is also a Marker, yet this lookup finds nothing, because getComponent
  // compares exact types.
  EXPECT_FALSE(object->getComponent<Marker>().exists());
  EXPECT_EQ(object->getComponent<Special>(), b);
}

TEST_F(RefTest, ComponentLookupMatchesTheExactTypeUnlessAKindIsAskedFor) {
  auto object = make("Thing");
  auto special = object->addComponent<Special>();
  EXPECT_FALSE(object->getComponent<Marker>().exists());
  EXPECT_EQ(object->getComponentOfKind<Marker>(), engine::Ref<Marker>(special));
  // Converting to an unrelated component type gives an absent Ref and does not throw.
  EXPECT_FALSE(special.as<engine::Transform>().exists());
}

TEST_F(RefTest, TheTransformCannotBeDestroyedOnItsOwn) {
  auto object = make("Thing");
  // Each object needs its transform, so the host refuses with an exception and leaves the object
  // as it was. The transform goes only together with its object.
  EXPECT_THROW(host->destroyImmediate(object->transform()), std::logic_error);
  EXPECT_TRUE(object.exists());
}

TEST_F(RefTest, TextFormsNameTheObjectAndTheType) {
  auto object = make("Enemy");
  auto marker = object->addComponent<Marker>();
  EXPECT_EQ(engine::toText(object), "Enemy (GameObject)");
  EXPECT_EQ(engine::toText(marker), "Enemy (Marker)");
  host->destroyImmediate(*object);
  // A destroyed object has no name left to show, so its text is plain "null", and asking for it
  // does not raise the missing-reference error.
  EXPECT_EQ(engine::toText(object), "null");
}

TEST_F(RefTest, RefsCopiedOnAnotherThreadStayOutOfTheMainThreadsCopy) {
  // An SDK callback holding a Ref may be copied and dropped on the SDK's own
  // thread while the main thread copies a hierarchy.
  engine::Ref<Marker> marker = make("Marker")->addComponent<Marker>();
  // Installed before the thread starts, so it is active on this thread while the other one makes
  // its copies.
  CountingCloneContext context;
  std::thread sdk([marker] {
    for (int i = 0; i < 1000; ++i) {
      engine::Ref<Marker> copy = marker;
      (void)copy;
    }
  });
  // Joining first means the counters are read only after the other thread has finished with its
  // Refs.
  sdk.join();
  // The capture and its hand-over happen here; the thousand copies there do not count.
  EXPECT_LT(context.copied, 10);
  // The limit is loose because the number of copies and moves made while handing the lambda to the
  // thread depends on the standard library. It is still far below 1000.
  EXPECT_LT(context.destroyed, 10);
  const int before = context.copied;
  { engine::Ref<Marker> here = marker; }
  // Shows that the context was listening all along, so the low counts above are not the result of
  // an inactive counter.
  EXPECT_EQ(context.copied, before + 1) << "a copy on this thread still counts";
}

}  // namespace

namespace {

TEST_F(RefTest, ARefToADestroyedObjectNeverEqualsOneToANewObjectInItsMemory) {
  engine::Ref<Recycled> old = make("Old")->addComponent<Recycled>();
  const std::uintptr_t address = addressOf(old);
  const engine::Ref<Recycled> oldCopy = old;
  // Taken while the object is alive, so that equality through a base type can be checked later as
  // well.
  const engine::Ref<engine::Component> oldAsComponent = old;

  engine::Ref<Recycled> fresh = destroyAndReuse(old);
  ASSERT_TRUE(fresh.exists()) << "no new object was built in the released memory";
  // Precondition for everything below: both Refs must share one address, or an address comparison
  // would pass these checks too.
  ASSERT_EQ(addressOf(fresh), address);

  EXPECT_FALSE(old.exists());
  EXPECT_EQ(old.tryGet(), nullptr) << "absent, although its address holds a live object";
  EXPECT_FALSE(old == fresh);
  EXPECT_FALSE(fresh == old);
  EXPECT_NE(old.identity(), fresh.identity());
  EXPECT_FALSE(old.refersTo(*fresh));
  EXPECT_TRUE(fresh.refersTo(*fresh));
  // A Ref's identity is the id of the object it was made from. The old Ref keeps the old id, so it
  // differs from the new object even at the same address.
  EXPECT_EQ(fresh.identity(), fresh->id());
  EXPECT_TRUE(old == oldCopy) << "a dead Ref still equals its own copies";
  EXPECT_FALSE(oldAsComponent == engine::Ref<engine::Component>(fresh)) << "as a base type too";
  EXPECT_THROW((void)old->value, engine::MissingReferenceError);
}

TEST_F(RefTest, HashingGoesByIdentitySoADeadRefKeepsItsPlaceAndANewObjectGetsItsOwn) {
  engine::Ref<Recycled> old = make("Old")->addComponent<Recycled>();
  const std::uintptr_t address = addressOf(old);
  const engine::Ref<Recycled> oldCopy = old;
  // The set is filled before the destruction, so the old entry must still be found by a hash that
  // does not depend on the object being alive.
  std::unordered_set<engine::Ref<Recycled>> seen{old};

  engine::Ref<Recycled> fresh = destroyAndReuse(old);
  ASSERT_TRUE(fresh.exists()) << "no new object was built in the released memory";
  ASSERT_EQ(addressOf(fresh), address);

  EXPECT_EQ(std::hash<engine::Ref<Recycled>>{}(old), std::hash<engine::Ref<Recycled>>{}(oldCopy));
  EXPECT_TRUE(seen.contains(oldCopy));
  EXPECT_FALSE(seen.contains(fresh));
  seen.insert(fresh);
  // Two entries with one address: hashing or comparing by address would have treated the new
  // object as a duplicate and left the size at 1.
  EXPECT_EQ(seen.size(), 2U);
  EXPECT_TRUE(seen.contains(fresh));
}

TEST_F(RefTest, EveryObjectAndEveryCopyHasItsOwnIdentityAndEmptyRefsShareTheEmptyOne) {
  auto object = make("Thing");
  engine::Ref<Marker> a = object->addComponent<Marker>();
  engine::Ref<Marker> b = object->addComponent<Marker>();
  // Copying the object copies its components too, and each copy gets a new id instead of
  // inheriting the source's.
  auto copy = host->instantiate(*object);
  EXPECT_NE(a.identity(), b.identity());
  EXPECT_NE(copy->id(), object->id());
  EXPECT_NE(copy->getComponent<Marker>().identity(), a.identity());
  EXPECT_TRUE(engine::Ref<Marker>().identity().empty());
  EXPECT_FALSE(a.identity().empty());
  EXPECT_TRUE(engine::Ref<Marker>() == engine::Ref<Marker>(nullptr));
  EXPECT_FALSE(engine::Ref<Marker>() == a);
  // A separate copy is moved from, so that a keeps its value for the comparison.
  engine::Ref<Marker> moved = a;
  engine::Ref<Marker> target = std::move(moved);
  EXPECT_EQ(target, a);
}

}  // namespace
