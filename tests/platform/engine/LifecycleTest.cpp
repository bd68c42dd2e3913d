// The order in which the host calls the lifecycle hooks, within a frame and
// across activation, destruction and copying.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::HookJournal;

namespace {

// Tests attach HookJournal components that write "label.hook" entries into one shared journal,
// then compare the entries in exact order. The host comes from the base fixture, and time moves
// only when a test calls host->tick, so each assertion covers a known stretch of the lifecycle.
class LifecycleTest : public testing_support::EngineTest {
 protected:
  testing_support::Journal journal = testing_support::makeJournal();

  engine::Ref<HookJournal> attach(engine::GameObject& object, const std::string& label) {
    return object.addComponent<HookJournal>(journal, label);
  }
  // Copies the entries and then clears the journal, so each call returns only what happened since
  // the previous one. A bare take() throws away the entries of the set-up.
  std::vector<std::string> take() {
    auto out = *journal;
    journal->clear();
    return out;
  }
};

TEST_F(LifecycleTest, AddedComponentIsCreatedAndEnabledAtOnceAndGetsItsFirstFrameNextFrame) {
  auto object = make("A");
  attach(*object, "a");
  EXPECT_THAT(take(), ElementsAre("a.created", "a.enabled"));
  host->tick();
  EXPECT_THAT(take(), ElementsAre("a.firstFrame"));
  // The second tick adds nothing: the first frame is spent, and physics, frame and late entries
  // appear only on a journal whose recordFrames is set.
  host->tick();
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(LifecycleTest, FrameRunsFirstFrameThenPhysicsThenFrameThenLate) {
  auto object = make("A");
  attach(*object, "a")->recordFrames = true;
  take();
  host->tick(0.02);  // exactly one physics step
  EXPECT_THAT(take(), ElementsAre("a.firstFrame", "a.physics", "a.frame", "a.late"));
}

TEST_F(LifecycleTest, HiddenObjectIsCreatedAtOnceAndEnabledEachTimeItIsShown) {
  auto panel = make("Panel");
  panel->setActive(false);
  attach(*panel, "panel");
  // Creation does not wait for the object to be shown, but enabling does, so only one of the usual
  // two entries appears.
  EXPECT_THAT(take(), ElementsAre("panel.created"));
  host->tick();
  EXPECT_THAT(take(), IsEmpty()) << "no first frame while hidden";

  panel->setActive(true);
  EXPECT_THAT(take(), ElementsAre("panel.enabled"));
  host->tick();
  EXPECT_THAT(take(), ElementsAre("panel.firstFrame"));

  // Hiding and showing between two ticks still runs both hooks at once. The tick that follows adds
  // no firstFrame, because the component already had its own while it was visible.
  panel->setActive(false);
  panel->setActive(true);
  host->tick();
  EXPECT_THAT(take(), ElementsAre("panel.disabled", "panel.enabled")) << "first frame only once";
}

TEST_F(LifecycleTest, ActivationReachesChildrenParentFirstAndDeactivationChildrenFirst) {
  auto root = make("Root");
  auto child = make("Child", root.tryGet());
  auto grandchild = make("Grandchild", child.tryGet());
  attach(*root, "root");
  attach(*child, "child");
  attach(*grandchild, "grandchild");
  take();

  // Only the root's flag changes, yet the whole branch reacts. Going down, the deepest object is
  // disabled first, so a child's hook still runs with its parent enabled; coming up, the order is
  // reversed.
  root->setActive(false);
  EXPECT_THAT(take(), ElementsAre("grandchild.disabled", "child.disabled", "root.disabled"));
  root->setActive(true);
  EXPECT_THAT(take(), ElementsAre("root.enabled", "child.enabled", "grandchild.enabled"));
}

TEST_F(LifecycleTest, ChildHiddenOnItsOwnStaysDisabledWhenItsParentIsShownAgain) {
  auto root = make("Root");
  auto child = make("Child", root.tryGet());
  attach(*child, "child");
  // The child's own flag goes off before the root's. Showing the root restores only the root's
  // flag, so the child stays inactive in the hierarchy and its component logs nothing.
  child->setActive(false);
  root->setActive(false);
  take();
  root->setActive(true);
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, OwnEnabledFlagAndObjectActiveFlagBothDecide) {
  auto object = make("A");
  auto component = attach(*object, "a");
  take();
  component->setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("a.disabled"));
  // The object's flag goes off and on while the component's own flag stays off. Neither change is
  // a transition for the component, so no hook runs until setEnabled(true) makes both flags true.
  object->setActive(false);
  object->setActive(true);
  EXPECT_THAT(take(), IsEmpty()) << "a disabled component is not enabled by showing its object";
  EXPECT_FALSE(component->isActiveAndEnabled());
  component->setEnabled(true);
  EXPECT_THAT(take(), ElementsAre("a.enabled"));
  // The component was disabled before any tick, so its first frame is still owed and arrives on
  // the first tick after it is enabled.
  host->tick();
  EXPECT_THAT(take(), ElementsAre("a.firstFrame"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoPerFrameHooks) {
  auto object = make("A");
  auto component = attach(*object, "a");
  component->recordFrames = true;
  // This tick uses up the first frame and logs the per-frame hooks, and take() drops them. What
  // remains to be seen is whether the next tick, also a full physics step, adds anything after the
  // disable.
  host->tick(0.02);
  take();
  component->setEnabled(false);
  host->tick(0.02);
  EXPECT_THAT(take(), ElementsAre("a.disabled"));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAFrameWaitsForTheNextFrame) {
  // A component that shows another object from its onFrame.
  struct Shower : engine::Component {
    engine::Ref<engine::GameObject> target;
    void onFrame() override { target->setActive(true); }
  };
  auto hidden = make("Hidden");
  hidden->setActive(false);
  // Attached while hidden, so only its created entry is logged so far, and the take() before the
  // first tick removes it.
  attach(*hidden, "late")->recordFrames = true;
  make("Shower")->addComponent<Shower>()->target = hidden;
  take();
  // The target is enabled in the middle of this tick, with the late phase still to come. It gets
  // no late hook in this frame, because a component must have its first frame before any per-frame
  // hook.
  host->tick(0.02);
  EXPECT_THAT(take(), ElementsAre("late.enabled"));
  host->tick(0.02);
  EXPECT_THAT(take(), ElementsAre("late.firstFrame", "late.physics", "late.frame", "late.late"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
  auto root = make("Root");
  auto child = make("Child", root.tryGet());
  attach(*root, "root");
  attach(*child, "child");
  take();
  // Only marks the branch for destruction. The tick below still gives both objects their first
  // frame, then disables the whole branch before it destroys any of it, child before parent in
  // both passes.
  host->destroy(*root);
  EXPECT_TRUE(root.exists()) << "still there until the end of the frame";
  host->tick();
  EXPECT_THAT(take(), ElementsAre("root.firstFrame", "child.firstFrame", "child.disabled",
                                  "root.disabled", "child.destroyed", "root.destroyed"));
  EXPECT_FALSE(root.exists());
  EXPECT_FALSE(child.exists());
}

TEST_F(LifecycleTest, DestroyImmediateTakesEffectAtOnceAndDetachesFromTheParent) {
  auto root = make("Root");
  auto child = make("Child", root.tryGet());
  attach(*child, "child");
  take();
  // Works without a tick: both hooks have run by the time the call returns, and the parent's child
  // list has already shrunk to 0.
  host->destroyImmediate(*child);
  EXPECT_THAT(take(), ElementsAre("child.disabled", "child.destroyed"));
  EXPECT_FALSE(child.exists());
  EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(LifecycleTest, ObjectCreatedDuringTheFrameWalkGetsNoHookUntilTheNextFrame) {
  struct Spawner : engine::Component {
    testing_support::Journal journal;
    // Limits the spawner to one object. Without it the second tick would spawn again and mix new
    // created and enabled entries into the list expected there.
    bool done = false;
    void onFrame() override {
      if (done) return;
      done = true;
      engine()
          .createObject("Spawned")
          ->addComponent<HookJournal>(journal, "spawned")
          ->recordFrames = true;
    }
  };
  make("Spawner")->addComponent<Spawner>()->journal = journal;
  host->tick(0.02);
  EXPECT_THAT(take(), ElementsAre("spawned.created", "spawned.enabled"));
  host->tick(0.02);
  EXPECT_THAT(take(), ElementsAre("spawned.firstFrame", "spawned.physics", "spawned.frame",
                                  "spawned.late"));
}

TEST_F(LifecycleTest, ContactReachesEnabledComponentsOfTheTriggerObjectOnly) {
  auto trigger = make("Trigger");
  attach(*trigger, "on");
  // This component was enabled when attached and is switched off before take(), so its absence
  // from the contact entry is due to its flag alone. The entry that does appear names the visiting
  // collider's object.
  attach(*trigger, "off")->setEnabled(false);
  auto other = make("Visitor")->addComponent<engine::Collider>();
  take();
  host->deliverContact(*trigger, *other);
  EXPECT_THAT(take(), ElementsAre("on.contact:Visitor"));
}

TEST_F(LifecycleTest, DestroyingTheEngineDisablesAndDestroysEveryComponent) {
  auto object = make("A");
  attach(*object, "a");
  take();
  // Destroys the engine while the fixture still holds the journal and the test still holds a Ref.
  // The teardown hooks can therefore be read afterwards, and a Ref has to tolerate outliving its
  // engine.
  host.reset();
  EXPECT_THAT(take(), ElementsAre("a.disabled", "a.destroyed"));
}

}  // namespace
