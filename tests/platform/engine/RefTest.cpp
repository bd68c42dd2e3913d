// References to destroyed objects report absent everywhere and fail loudly.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/MissingReferenceError.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

struct Marker : engine::Component {
  int value = 7;
};
struct Special : Marker {};

class RefTest : public testing_support::EngineTest {};

// Records the Refs a copy of a hierarchy sees, as the engine's instantiation does.
class CountingCloneContext final : public engine::CloneContext {
 public:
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
  EXPECT_EQ(host->livingObjectCount(), 0u);
}

TEST_F(RefTest, DestroyingOneComponentLeavesItsObjectAndSiblings) {
  auto object = make("Thing");
  auto a = object->addComponent<Marker>();
  auto b = object->addComponent<Special>();
  host->destroyImmediate(*a);
  host->tick();
  EXPECT_FALSE(a.exists());
  EXPECT_TRUE(b.exists());
  EXPECT_FALSE(object->getComponent<Marker>().exists());
  EXPECT_EQ(object->getComponent<Special>(), b);
}

TEST_F(RefTest, ComponentLookupMatchesTheExactTypeUnlessAKindIsAskedFor) {
  auto object = make("Thing");
  auto special = object->addComponent<Special>();
  EXPECT_FALSE(object->getComponent<Marker>().exists());
  EXPECT_EQ(object->getComponentOfKind<Marker>(), engine::Ref<Marker>(special));
  EXPECT_FALSE(special.as<engine::Transform>().exists());
}

TEST_F(RefTest, TheTransformCannotBeDestroyedOnItsOwn) {
  auto object = make("Thing");
  EXPECT_THROW(host->destroyImmediate(object->transform()), std::logic_error);
  EXPECT_TRUE(object.exists());
}

TEST_F(RefTest, TextFormsNameTheObjectAndTheType) {
  auto object = make("Enemy");
  auto marker = object->addComponent<Marker>();
  EXPECT_EQ(engine::toText(object), "Enemy (GameObject)");
  EXPECT_EQ(engine::toText(marker), "Enemy (Marker)");
  host->destroyImmediate(*object);
  EXPECT_EQ(engine::toText(object), "null");
}

TEST_F(RefTest, RefsCopiedOnAnotherThreadStayOutOfTheMainThreadsCopy) {
  // An SDK callback holding a Ref may be copied and dropped on the SDK's own
  // thread while the main thread copies a hierarchy.
  engine::Ref<Marker> marker = make("Marker")->addComponent<Marker>();
  CountingCloneContext context;
  std::thread sdk([marker] {
    for (int i = 0; i < 1000; ++i) {
      engine::Ref<Marker> copy = marker;
      (void)copy;
    }
  });
  sdk.join();
  // The capture and its hand-over happen here; the thousand copies there do not count.
  EXPECT_LT(context.copied, 10);
  EXPECT_LT(context.destroyed, 10);
  const int before = context.copied;
  { engine::Ref<Marker> here = marker; }
  EXPECT_EQ(context.copied, before + 1) << "a copy on this thread still counts";
}

}  // namespace
