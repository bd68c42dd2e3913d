// How the host dispatches the per-frame hooks: only components whose type
// overrides a hook are called for it, in creation order, with enabling,
// disabling and destruction during a walk taking effect as in a walk over
// every component.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

using ::testing::ElementsAre;

namespace {

using Calls = std::shared_ptr<std::vector<std::string>>;

// Overrides no hook at all, so it should cost nothing per frame.
class Quiet : public engine::Component {};

// Records its frame calls and then runs during, through which a test can enable, disable, create
// or destroy components in the middle of a walk.
class FrameOnly : public engine::Component {
 public:
  FrameOnly(Calls calls, std::string label) : calls_(std::move(calls)), label_(std::move(label)) {}
  std::function<void()> during;

 protected:
  void onFrame() override {
    // Recorded before during runs, so the entry is there even when during destroys this very
    // component.
    calls_->push_back(label_ + ".frame");
    if (during) during();
  }

 private:
  Calls calls_;
  std::string label_;
};

// Its override is private, FrameOnly's is protected and PublicLate's is public: finding out
// whether a type overrides a hook must not depend on the access of the override.
class LateOnly final : public engine::Component {
 public:
  LateOnly(Calls calls, std::string label) : calls_(std::move(calls)), label_(std::move(label)) {}

 private:
  void onLateFrame() override { calls_->push_back(label_ + ".late"); }
  Calls calls_;
  std::string label_;
};

// Overrides two hooks, so it has a place in the step walk and in the frame walk, and both places
// have to follow creation order.
class StepAndFrame : public engine::Component {
 public:
  StepAndFrame(Calls calls, std::string label)
      : calls_(std::move(calls)), label_(std::move(label)) {}

 protected:
  void onPhysicsStep() override { calls_->push_back(label_ + ".step"); }
  void onFrame() override { calls_->push_back(label_ + ".frame"); }

 private:
  Calls calls_;
  std::string label_;
};

// Inherits its base's override.
class DerivedFrame final : public FrameOnly {
 public:
  using FrameOnly::FrameOnly;
};

// Derives from a type without overrides and adds none.
class DerivedQuiet final : public Quiet {};

struct PublicLate : engine::Component {
  explicit PublicLate(Calls c) : calls(std::move(c)) {}
  void onLateFrame() override { calls->push_back("public.late"); }
  Calls calls;
};

}  // namespace

namespace {

class HookListTest : public testing_support::EngineTest {
 protected:
  // Shared with the components, which each keep a copy of the pointer, so all of them write to one
  // list in call order.
  Calls calls = std::make_shared<std::vector<std::string>>();

  // Hands out the calls so far and empties the list, so that each check sees just what happened
  // since the last take.
  std::vector<std::string> take() {
    auto out = *calls;
    calls->clear();
    return out;
  }
  // Calls of the per-frame hooks during one frame.
  std::uint64_t hookCallsInFrame() {
    // The host's counter keeps adding up, so one frame's share is the difference around a single
    // tick.
    const std::uint64_t before = host->frameHookCallCount();
    host->tick();
    return host->frameHookCallCount() - before;
  }
};

TEST_F(HookListTest, ComponentsWithoutPerFrameHooksAreNeverCalledForThem) {
  for (int i = 0; i < 50; ++i) make("quiet " + std::to_string(i))->addComponent<Quiet>();
  make("derived quiet")->addComponent<DerivedQuiet>();
  // One frame goes by before measuring, so that whatever happens once for new components is not
  // mixed into the count.
  host->tick();
  // Fifty-one objects, each with a transform and a component: no hook is
  // called on any of them.
  EXPECT_EQ(hookCallsInFrame(), 0u);

  make("one")->addComponent<FrameOnly>(calls, "one");
  host->tick();
  take();
  // The quiet objects are still in the scene, yet the count is one: the number of calls depends on
  // overrides, not on how many components live.
  EXPECT_EQ(hookCallsInFrame(), 1u);
  EXPECT_THAT(take(), ElementsAre("one.frame"));
}

TEST_F(HookListTest, EachHookReachesOnlyTheTypesThatOverrideIt) {
  make("frame")->addComponent<FrameOnly>(calls, "frame");
  make("late")->addComponent<LateOnly>(calls, "late");
  make("derived")->addComponent<DerivedFrame>(calls, "derived");
  make("public")->addComponent<PublicLate>(calls);
  // The calls of this first frame are thrown away, so the check below sees an ordinary frame.
  host->tick();
  take();
  host->tick();
  const auto frame = take();
  // The derived type comes before "late" although it was made after it, because the frame hook is
  // finished for all components before the late hook starts. Within one hook the order is that of
  // creation.
  EXPECT_THAT(frame, ElementsAre("frame.frame", "derived.frame", "late.late", "public.late"));
}

TEST_F(HookListTest, HooksOfDifferentListsFollowCreationOrder) {
  // The first and third components sit in two walks and the second in one, so a mistake in merging
  // types into one order would show.
  auto first = make("first")->addComponent<StepAndFrame>(calls, "first");
  auto second = make("second")->addComponent<FrameOnly>(calls, "second");
  auto third = make("third")->addComponent<StepAndFrame>(calls, "third");
  // Enabled in another order than they were created in.
  first->setEnabled(false);
  third->setEnabled(false);
  host->tick();
  // The third comes back before the first. A list that merely appended what is enabled would then
  // call second, third, first.
  third->setEnabled(true);
  first->setEnabled(true);
  host->tick();
  take();
  // A tenth of a second may hold several frames and physics steps, and how they interleave is not
  // the point. The calls are therefore split by suffix and just the first round of each kind is
  // compared.
  host->runFor(0.1);
  std::vector<std::string> frames;
  std::vector<std::string> steps;
  for (const auto& call : take()) {
    (call.ends_with(".step") ? steps : frames).push_back(call);
  }
  // Asserted, not merely expected, because begin() + 3 below would run past the end of a shorter
  // list.
  ASSERT_GE(frames.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(frames.begin(), frames.begin() + 3),
              ElementsAre("first.frame", "second.frame", "third.frame"));
  ASSERT_GE(steps.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(steps.begin(), steps.begin() + 2),
              ElementsAre("first.step", "third.step"));
}

TEST_F(HookListTest, DisabledComponentLeavesTheWalkAndComesBackInItsPlace) {
  auto a = make("a")->addComponent<FrameOnly>(calls, "a");
  auto b = make("b")->addComponent<FrameOnly>(calls, "b");
  auto c = make("c")->addComponent<FrameOnly>(calls, "c");
  host->tick();
  take();
  b->setEnabled(false);
  EXPECT_EQ(hookCallsInFrame(), 2u);
  EXPECT_THAT(take(), ElementsAre("a.frame", "c.frame"));
  host->tick();
  take();
  // Comes back between a and c, where it was created, not at the end of the list.
  b->setEnabled(true);
  host->tick();
  EXPECT_THAT(take(), ElementsAre("a.frame", "b.frame", "c.frame"));
}

TEST_F(HookListTest, EnablingDuringTheWalkReachesOnlyComponentsStillAhead) {
  auto a = make("a")->addComponent<FrameOnly>(calls, "a");
  auto b = make("b")->addComponent<FrameOnly>(calls, "b");
  auto c = make("c")->addComponent<FrameOnly>(calls, "c");
  host->tick();
  // With a and c out, b is the sole component called, and its hook can bring back one neighbour on
  // each side of the walk's position.
  a->setEnabled(false);
  c->setEnabled(false);
  // Two frames: the walks drop a and c from the list.
  host->tick();
  host->tick();
  take();
  b->during = [&] {
    a->setEnabled(true);
    c->setEnabled(true);
  };
  host->tick();
  // a lies behind b and waits for the next frame; c lies ahead.
  EXPECT_THAT(take(), ElementsAre("b.frame", "c.frame"));
  // The next frame then tests nothing but the order: a was enabled too late for the last walk and
  // now takes its old place.
  b->during = nullptr;
  host->tick();
  EXPECT_THAT(take(), ElementsAre("a.frame", "b.frame", "c.frame"));
}

TEST_F(HookListTest, DisablingAndDestroyingDuringTheWalkStopCallsAtOnce) {
  auto a = make("a")->addComponent<FrameOnly>(calls, "a");
  auto b = make("b")->addComponent<FrameOnly>(calls, "b");
  auto c = make("c")->addComponent<FrameOnly>(calls, "c");
  auto d = make("d")->addComponent<FrameOnly>(calls, "d");
  host->tick();
  take();
  // Both targets lie ahead of a in the walk. The disabled b and the destroyed c must be skipped in
  // this same frame, and d shows that the walk carries on past the gap.
  a->during = [&] {
    b->setEnabled(false);
    host->destroyImmediate(c->gameObject());
  };
  host->tick();
  EXPECT_THAT(take(), ElementsAre("a.frame", "d.frame"));
  // Now the component destroys its own object while its hook is running. Its call is already
  // recorded, so "a.frame" appears one last time, and the walk still has to reach d.
  a->during = [&] { host->destroyImmediate(a->gameObject()); };
  host->tick();
  EXPECT_THAT(take(), ElementsAre("a.frame", "d.frame"));
  host->tick();
  EXPECT_THAT(take(), ElementsAre("d.frame"));
  EXPECT_EQ(hookCallsInFrame(), 1u);
}

TEST_F(HookListTest, ComponentCreatedDuringTheWalkWaitsForTheNextFrame) {
  auto spawner = make("spawner")->addComponent<FrameOnly>(calls, "spawner");
  host->tick();
  take();
  spawner->during = [&] {
    make("spawned")->addComponent<FrameOnly>(calls, "spawned");
    // Keeps the spawner from making another object on the next frame. Assigning nullptr destroys
    // the running lambda with its captures, so this has to stay the last statement.
    spawner->during = nullptr;
  };
  host->tick();
  // The new component lies ahead of the walk by creation order, yet it waits. This differs from an
  // older component that is enabled ahead of the walk, which is still called in the same frame.
  EXPECT_THAT(take(), ElementsAre("spawner.frame"));
  host->tick();
  EXPECT_THAT(take(), ElementsAre("spawner.frame", "spawned.frame"));
}

TEST_F(HookListTest, CopiesKeepTheHooksOfTheirType) {
  auto original = make("original");
  original->addComponent<FrameOnly>(calls, "copied");
  original->addComponent<Quiet>();
  // The copy takes over the shared list and the label, so original and copy write the same text.
  // Two frame calls and none for the two Quiet components make up the expected count.
  host->instantiate(*original);
  host->tick();
  take();
  EXPECT_EQ(hookCallsInFrame(), 2u);
  EXPECT_THAT(take(), ElementsAre("copied.frame", "copied.frame"));
}

}  // namespace
