/*
 * Drives a game world through its frames and delivers the lifecycle hooks of its components. A new
 * component goes through componentAttached, or waits in a batch until a whole copy exists;
 * syncEnabled then compares the state it should have with the one it was last told. Enabled
 * components queue for their first frame and from there join the per-hook lists that tick walks.
 * Destruction marks things dead at once but leaves their memory to collect, so lists and running
 * hooks can keep raw pointers until the frame is over. Hooks may create, destroy or toggle objects
 * mid-walk, hence the index loops and repeated liveness checks.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Button.h"
#include "platform/engine/Collider.h"
#include "platform/engine/InstantiateContext.h"
#include "platform/engine/InterfacePicker.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/MainThreadTasks.h"
#include "platform/engine/PhysicsStepHost.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/WorldLog.h"
#include "platform/engine/WorldState.h"
#include "platform/storage/MemoryIntStore.h"

namespace engine {

// Entries live on the heap and are reused through spareRoutines_. Their address stays fixed while
// routines_ grows, so startRoutine and runRoutines can hold a reference across a resume that
// starts further routines.
struct Engine::RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;
  // Shared, so it can be read even after the owner's memory is released. The owner pointer may be
  // dereferenced only while this reports alive.
  std::shared_ptr<Liveness> ownerLiveness;
  TimedRoutine routine;
  double gameDeadline = 0.0;
  double realDeadline = 0.0;
  std::function<bool()> until;
  enum class Kind { NextFrame, GameTime, RealTime, Until } kind = Kind::NextFrame;
  // The frame count at the last suspension. The routine resumes only in a later frame, so even a
  // wait of zero seconds lasts until the next one.
  long long suspendedFrame = 0;
  // Set while the routine's own code is executing. endRoutine then only marks the entry stopped,
  // because resetting the routine would destroy code that is still running; whoever resumed it
  // does the reset afterwards.
  bool running = false;
  bool stopped = false;
};

namespace {

// The engine running on this thread.
thread_local Engine* currentEngine = nullptr;

// Absorbs the rounding of summed frame times. Ten additions of 0.1 give 0.9999999999999999, so
// without this tolerance runFor(1.0) at 0.1 seconds a frame would run an eleventh frame.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// ---- construction ----

Engine::Engine(EngineConfig config, std::unique_ptr<IntStore> store)
    : config_(std::move(config)),
      log_(std::make_shared<WorldLog>()),
      world_(std::make_unique<WorldState>()),
      application_(config_.appIdentifier, config_.versionName, config_.platform),
      random_(config_.randomSeed),
      store_(store ? std::move(store) : std::make_unique<MemoryIntStore>()),
      dispatcher_(std::make_shared<MainThreadDispatcher>()),
      scenes_(*this) {
  // Checked before the thread's current engine and bound log are touched. A throwing constructor
  // never reaches the destructor, so the engine already running here stays current.
  if (currentEngine != nullptr) {
    throw std::logic_error("an engine is already running on this thread");
  }
  currentEngine = this;
  previousLog_ = WorldLog::exchangeBound(log_.get());
  time_.setFixedDeltaTime(config_.physicsStepSeconds);
  interfaceCanvas_ = config_.interfaceLayout;
}

Engine::~Engine() {
  // Every object goes, kept ones included, so each component sees its
  // onDisabled and onDestroyed.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Only roots are picked because destroyNow takes everything below them. The size is re-read
    // each turn, so a root that a closing hook creates is destroyed too.
    GameObject* object = objects_[i].get();
    if (object->isAlive() && object->parent_ == nullptr) destroyNow(*object);
  }
  // Routines go while their owners' memory still exists, and the lists of raw pointers are emptied
  // before objects_ frees what they point to.
  for (auto& entry : routines_) entry->routine.reset();
  routines_.clear();
  spareRoutines_.clear();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  firstFrameQueue_.clear();
  physicsStepHooks_.clear();
  frameHooks_.clear();
  lateFrameHooks_.clear();
  components_.clear();
  objects_.clear();
  // The game's state goes after its objects, and the store after both, while
  // the game's log still hears what their closing says.
  world_->clear();
  store_.reset();
  // Threads may still hold the dispatcher; what they post now has no engine
  // to run on.
  dispatcher_->close();
  WorldLog::exchangeBound(previousLog_);
  currentEngine = nullptr;
}

Engine& Engine::current() {
  if (currentEngine == nullptr) throw std::logic_error("no engine is running on this thread");
  return *currentEngine;
}

bool Engine::hasCurrent() {
  return currentEngine != nullptr;
}

// Replacing the store destroys the previous one, so a reference obtained earlier from store() must
// not be used after this call. Null selects a fresh in-memory store.
void Engine::setStore(std::unique_ptr<IntStore> store) {
  store_ = store ? std::move(store) : std::make_unique<MemoryIntStore>();
}

// ---- error boundary ----

void Engine::reportError(const Object* context, const char* message) {
  std::string where;
  // The text form is asked only of a living object; for a dead or absent context the message is
  // logged with an empty location.
  if (context != nullptr && context->isAlive()) where = context->textForm();
  Log::error(message, where);
}

// The counterpart of shield for callers that already have their context as text. shield takes an
// object instead and builds its text form only once an error has happened.
bool Engine::guarded(const std::function<void()>& work, std::string_view context) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    Log::error(error.what(), context);
  } catch (...) {
    Log::error("unknown error", context);
  }
  return false;
}

// ---- start-up and frames ----

void Engine::start() {
  if (started_) throw std::logic_error("the engine has already started");
  // Set before the callbacks run, so a callback that calls start again gets the logic_error, which
  // shield logs, instead of loading the first scene twice.
  started_ = true;
  const auto steps = beforeFirstScene_.entries();
  for (const auto& callback : *steps) shield(nullptr, callback);
  if (scenes_.sceneCountInBuild() == 0) {
    Log::warning("the build holds no scene; nothing to load");
    return;
  }
  scenes_.load(0);
}

void Engine::tick() {
  tick(config_.frameSeconds);
}

void Engine::tick(double realSeconds) {
  if (currentEngine != this) {
    throw std::logic_error("an engine runs its frames on the thread that made it");
  }
  if (inFrame_) throw std::logic_error("a frame cannot be started from inside a frame");
  // From here until it is cleared near the end, a nested tick is refused and readyForInput does
  // nothing, since the frame runs its own first-frame pass.
  inFrame_ = true;
  time_.beginFrame(realSeconds);
  if (simulatedClock_) simulatedClock_->advanceTo(time_.unscaledTime());
  MainThreadTasks::run();
  input_.beginFrame();
  dispatcher_->runPending(
      [this](const MainThreadDispatcher::Work& work) { shield(nullptr, work); });
  runFirstFramePass();
  runPhysics();
  walkHookList(frameHooks_, Component::kFrameHook, [](Component& c) { c.onFrame(); });
  scenes_.advanceAsync();
  runRoutines();
  walkHookList(lateFrameHooks_, Component::kLateFrameHook, [](Component& c) { c.onLateFrame(); });
  scenes_.performPending();
  // Runs after the scene switch, so an object may have both a pending request and a death behind
  // it; destroyNow returns at once for anything already dead.
  processPendingDestroys();
  input_.endFrame();
  inFrame_ = false;
  // Must come last: the walks and passes above still read liveness flags through pointers to
  // components that died during the frame.
  collect();
}

void Engine::runFrames(int frames) {
  for (int i = 0; i < frames; ++i) tick();
}

void Engine::runFor(double seconds) {
  double elapsed = 0.0;
  // Counts configured frame lengths, not the engine's clock. A zero or negative duration runs no
  // frame, and a partial frame is rounded up: 0.25 seconds at 0.1 a frame takes three ticks.
  while (elapsed + kTimeEpsilon < seconds) {
    tick();
    elapsed += config_.frameSeconds;
  }
}

template <typename Hook>
void Engine::walkHookList(std::vector<Component*>& list, std::uint8_t hookBit, Hook hook) {
  // Components created during the walk have not had their first frame, so
  // they join a list only at the next frame's first-frame pass. One enabled
  // again during the walk is inserted in creation order; the walk reaches
  // it if its place lies ahead (insertByCreation keeps walkIndex_ on the
  // entry being visited). Entries are re-read after every call: a hook may
  // grow the list.
  walkingList_ = &list;
  for (walkIndex_ = 0; walkIndex_ < list.size(); ++walkIndex_) {
    Component* c = list[walkIndex_];
    if (!c->isAlive() || !c->enabledDelivered_) continue;
    // Counted before the call, so a hook that throws is included.
    ++frameHookCalls_;
    shield(c, [&] { hook(*c); });
  }
  walkingList_ = nullptr;
  // Destroyed components keep their memory until collect(), so the dead can
  // still be asked here.
  std::erase_if(list, [hookBit](Component* c) {
    if (c->isAlive() && c->enabledDelivered_) return false;
    // Clearing the bit is what lets listHooks put the component back when it is enabled again. One
    // that was disabled and enabled again within the walk keeps both its bit and its place, so it
    // is not listed twice.
    c->hookListed_ = static_cast<std::uint8_t>(c->hookListed_ & ~hookBit);
    return true;
  });
}

void Engine::listHooks(Component& c) {
  // The hooks the type overrides minus those it is already listed for. With hooks_ at binary 110
  // and hookListed_ at 010, missing is 100 and one list gains an entry; calling again changes
  // nothing.
  const auto missing = static_cast<std::uint8_t>(c.hooks_ & ~c.hookListed_);
  if (missing == 0) return;
  c.hookListed_ = static_cast<std::uint8_t>(c.hookListed_ | missing);
  if ((missing & Component::kPhysicsStepHook) != 0) insertByCreation(physicsStepHooks_, c);
  if ((missing & Component::kFrameHook) != 0) insertByCreation(frameHooks_, c);
  if ((missing & Component::kLateFrameHook) != 0) insertByCreation(lateFrameHooks_, c);
}

void Engine::insertByCreation(std::vector<Component*>& list, Component& c) {
  // Usually the newest component, which goes at the end.
  auto at = list.end();
  if (!list.empty() && list.back()->creationOrder_ > c.creationOrder_) {
    // Finds the first entry created later. For orders 2, 5, 9 a component of order 7 gets index 2.
    // If the walk is visiting 9, walkIndex_ goes from 2 to 3 and stays on 9; if it is visiting 5,
    // the index is unchanged and 7 comes next.
    at = std::upper_bound(
        list.begin(), list.end(), c.creationOrder_,
        [](std::uint64_t order, const Component* other) { return order < other->creationOrder_; });
  }
  const auto index = static_cast<std::size_t>(at - list.begin());
  list.insert(at, &c);
  // Inserted at or before the entry being visited: the walk has passed its
  // place, and the visited entry moved one on.
  if (walkingList_ == &list && index <= walkIndex_) ++walkIndex_;
}

void Engine::runFirstFramePass() {
  // Components still disabled wait in a second list whose storage is reused
  // frame after frame.
  firstFrameWaiting_.clear();
  // The size is read again each turn, so components that a first-frame hook adds to the queue are
  // handled in this same pass.
  for (std::size_t i = 0; i < firstFrameQueue_.size(); ++i) {
    Component* c = firstFrameQueue_[i];
    if (!c->isAlive()) continue;
    if (!c->enabledDelivered_) {
      // firstFrameQueued_ stays set while it waits, which keeps syncEnabled from queuing it a
      // second time.
      firstFrameWaiting_.push_back(c);
      continue;
    }
    // Marked done and listed before the hook runs, so the component gets its per-frame hooks in
    // this same frame, and an onFirstFrame that throws is not repeated.
    c->firstFrameDone_ = true;
    c->firstFrameQueued_ = false;
    listHooks(*c);
    shield(c, [c] { c->onFirstFrame(); });
  }
  firstFrameQueue_.swap(firstFrameWaiting_);
}

void Engine::runPhysics() {
  const double step = time_.physicsStep_;
  // Frame time is saved up and spent in fixed steps. With a step of 0.02, a frame of 0.05 runs two
  // steps and keeps 0.01; another frame of 0.05 makes 0.06 and runs three.
  physicsAccumulator_ += time_.delta_;
  int steps = 0;
  while (physicsAccumulator_ + kTimeEpsilon >= step && steps < config_.maxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= step;
    ++steps;
    time_.setInPhysicsStep(true);
    walkHookList(physicsStepHooks_, Component::kPhysicsStepHook,
                 [](Component& c) { c.onPhysicsStep(); });
    if (physics_) {
      PhysicsStepHost host(*this);
      // Shielded so that an error in the simulation still reaches the line that ends the physics
      // step, and the remaining steps run.
      shield(nullptr, [&] { physics_->step(static_cast<float>(step), host); });
    }
    time_.setInPhysicsStep(false);
  }
  if (steps == config_.maxPhysicsStepsPerFrame) {
    // After a long frame the backlog is cut to one step, or each following frame would have to
    // catch up as well. With a step of 0.02 and a limit of 5, a frame of 1 second runs 5 steps and
    // cuts the remaining 0.9 to 0.02.
    physicsAccumulator_ = std::min(physicsAccumulator_, step);
  }
}

// ---- routines ----

RoutineId Engine::startRoutine(Component& owner, TimedRoutine routine) {
  if (!owner.isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, typeName(typeid(owner)));
  }
  if (!owner.gameObject().activeInHierarchy()) {
    throw std::logic_error("a routine cannot be started on " + owner.textForm() +
                           ": its object is inactive");
  }
  if (!routine.valid()) throw std::logic_error("an empty routine cannot be started");
  std::unique_ptr<RoutineEntry> entry;
  if (spareRoutines_.empty()) {
    entry = std::make_unique<RoutineEntry>();
  } else {
    entry = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
  }
  // A reused entry still gets a new id, so an id kept from an ended routine does not stop the one
  // now in its place.
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->ownerLiveness = owner.liveness();
  entry->routine = std::move(routine);
  RoutineEntry& e = *entry;
  // Listed and counted before the first resume, so that the routine's own code can already stop it
  // through stopRoutinesOf.
  routines_.push_back(std::move(entry));
  ++owner.liveRoutines_;
  e.running = true;
  try {
    // The first stretch runs inside this call, up to the first wait. Unlike later resumes it is
    // not shielded: an error ends the routine and passes to the caller.
    e.routine.resume();
  } catch (...) {
    e.running = false;
    endRoutine(e);
    e.routine.reset();
    throw;
  }
  e.running = false;
  if (e.stopped || e.routine.done()) {
    endRoutine(e);
    // Needed when the routine was stopped from within: endRoutine left it intact then, and now
    // returns early because the entry is already stopped.
    e.routine.reset();
  } else {
    armRoutine(e);
  }
  return e.id;
}

void Engine::armRoutine(RoutineEntry& e) {
  e.suspendedFrame = time_.frameCount_;
  e.until = nullptr;
  const RoutineWait& wait = e.routine.wait();
  if (const auto* game = std::get_if<WaitSeconds>(&wait)) {
    e.kind = RoutineEntry::Kind::GameTime;
    e.gameDeadline = time_.time_ + game->seconds;
  } else if (const auto* real = std::get_if<WaitRealSeconds>(&wait)) {
    e.kind = RoutineEntry::Kind::RealTime;
    e.realDeadline = time_.unscaledTime_ + real->seconds;
  } else if (const auto* until = std::get_if<WaitUntil>(&wait)) {
    e.kind = RoutineEntry::Kind::Until;
    e.until = until->done;
  } else {
    e.kind = RoutineEntry::Kind::NextFrame;
  }
}

void Engine::runRoutines() {
  // The count is fixed up front. Routines started during this pass have already run their first
  // stretch, and they are appended beyond it.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.stopped) continue;
    if (!e.ownerLiveness->alive) {
      endRoutine(e);
      continue;
    }
    // Skips a routine that already ran in this frame, for example one started by an onFrame hook
    // earlier in the same tick.
    if (e.suspendedFrame >= time_.frameCount_) continue;
    bool ready = true;
    switch (e.kind) {
      case RoutineEntry::Kind::NextFrame:
        break;
      case RoutineEntry::Kind::GameTime:
        ready = time_.time_ + kTimeEpsilon >= e.gameDeadline;
        break;
      case RoutineEntry::Kind::RealTime:
        ready = time_.unscaledTime_ + kTimeEpsilon >= e.realDeadline;
        break;
      case RoutineEntry::Kind::Until:
        ready = false;
        // The condition is game code, so it runs shielded. If it throws, the routine ends rather
        // than failing again every frame. An empty condition counts as fulfilled.
        if (!shield(e.owner, [&] { ready = !e.until || e.until(); })) {
          endRoutine(e);
          continue;
        }
        break;
    }
    if (!ready) continue;
    e.running = true;
    const bool ok = shield(e.owner, [&] { e.routine.resume(); });
    e.running = false;
    if (!ok || e.stopped || e.routine.done()) {
      endRoutine(e);
      e.routine.reset();
      continue;
    }
    armRoutine(e);
  }
}

void Engine::endRoutine(RoutineEntry& entry) {
  // Makes ending idempotent, so the owner's count drops once per routine however many paths try to
  // end it.
  if (entry.stopped) return;
  entry.stopped = true;
  if (!entry.running) entry.routine.reset();
  if (entry.ownerLiveness && entry.ownerLiveness->alive && entry.owner->liveRoutines_ > 0) {
    --entry.owner->liveRoutines_;
  }
}

// Ids start at 1, so 0 matches nothing. An id whose routine has ended is harmless too: its entry
// is either marked stopped or already back among the spares.
void Engine::stopRoutine(RoutineId id) {
  for (auto& entry : routines_) {
    if (entry->id == id) endRoutine(*entry);
  }
}

void Engine::stopRoutinesOf(const Component& owner) {
  // The count kept by startRoutine and endRoutine spares the scan for the many components that
  // have no routine.
  if (owner.liveRoutines_ == 0) return;
  for (auto& entry : routines_) {
    if (entry->owner == &owner) endRoutine(*entry);
  }
}

std::size_t Engine::runningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->stopped; }));
}

// ---- objects ----

SceneHandle Engine::targetScene() const {
  return buildTargets_.empty() ? scenes_.activeHandle_ : buildTargets_.back();
}

GameObject& Engine::newObject(std::string name, GameObject* parent, SceneHandle scene) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
  GameObject& object = *owned;
  objects_.push_back(std::move(owned));
  if (parent != nullptr) {
    object.parent_ = parent;
    // A child takes its parent's scene whatever scene was passed in, which keeps a hierarchy
    // within one scene.
    object.scene_ = parent->scene_;
    parent->children_.push_back(&object);
  }
  auto transform = std::make_unique<Transform>();
  object.transform_ = transform.get();
  object.attach(
      std::move(transform),
      [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<Transform>(static_cast<const Transform&>(original));
      },
      Component::hooksOf<Transform>());
  return object;
}

Ref<GameObject> Engine::createObject(std::string name, GameObject* parent) {
  if (parent != nullptr && !parent->isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, "GameObject");
  }
  return Ref<GameObject>(&newObject(std::move(name), parent, targetScene()));
}

Ref<GameObject> Engine::instantiate(const GameObject& original, GameObject* parent) {
  if (!original.isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, "GameObject");
  }
  if (parent != nullptr && !parent->isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, "GameObject");
  }
  std::vector<GameObject*> nodes;
  preOrder(const_cast<GameObject&>(original), nodes);
  // Every component is checked before anything is created, so a refusal leaves no half-made copy
  // behind.
  for (const GameObject* node : nodes) {
    for (const auto& component : node->components_) {
      if (component->isAlive() && component->cloner_ == nullptr) {
        const Component& uncopyable = *component;
        throw std::logic_error("'" + original.name() + "' cannot be copied: its " +
                               typeName(typeid(uncopyable)) + " on '" + node->name() +
                               "' cannot be copied");
      }
    }
  }

  // Holds back onCreated and onEnabled until the whole copy exists and its references are settled;
  // otherwise a hook could see missing children or reach into the original.
  beginBatch();
  GameObject* root = nullptr;
  {
    InstantiateContext context;
    std::function<GameObject&(const GameObject&, GameObject*)> copyNode =
        [&](const GameObject& node, GameObject* under) -> GameObject& {
      GameObject& copy = newObject(node.name_, under, under ? under->scene_ : targetScene());
      // Set while the batch is open, so an inactive node in the original yields a copy whose
      // components get onCreated but no onEnabled.
      copy.activeSelf_ = node.activeSelf_;
      copy.layer_ = node.layer_;
      copy.transform_->setLocalPosition(node.transform_->localPosition());
      copy.transform_->setLocalRotation(node.transform_->localRotation());
      copy.transform_->setLocalScale(node.transform_->localScale());
      context.map(node, copy);
      context.map(*node.transform_, *copy.transform_);
      for (const auto& component : node.components_) {
        // newObject has already given the copy a Transform, whose placement and mapping were set
        // above; cloning this one as well would attach a second.
        if (!component->isAlive() || component.get() == node.transform_) continue;
        Component& attached =
            copy.attach(component->cloner_(*component), component->cloner_, component->hooks_);
        context.map(*component, attached);
      }
      for (GameObject* child : node.children_) {
        if (child->isAlive()) copyNode(*child, &copy);
      }
      return copy;
    };
    root = &copyNode(original, parent);
    context.finish();
  }
  // The context's block has closed by now, so an onCreated that itself instantiates does so with
  // this copy's context already gone.
  endBatch();
  return Ref<GameObject>(root);
}

void Engine::componentAttached(Component& component) {
  component.creationOrder_ = nextCreationOrder_++;
  components_.push_back(&component);
  if (batchDepth_ > 0) {
    // created_ stays false until endBatch, and syncEnabled ignores the component for that long.
    batch_.push_back(&component);
    return;
  }
  component.created_ = true;
  shield(&component, [&] { component.onCreated(); });
  syncEnabled(component);
}

void Engine::beginBatch() {
  ++batchDepth_;
}

void Engine::endBatch() {
  if (--batchDepth_ > 0) return;
  // Moved to a local list because hooks may open batches of their own, which would refill batch_
  // during the loops.
  std::vector<Component*> batch = std::move(batch_);
  batch_.clear();
  for (Component* c : batch) {
    if (!c->isAlive() || c->created_) continue;
    c->created_ = true;
    shield(c, [c] { c->onCreated(); });
  }
  // A second loop, so every onCreated of the batch comes before its first onEnabled: a component
  // can rely on its siblings being set up when it is enabled.
  for (Component* c : batch) {
    if (c->isAlive()) syncEnabled(*c);
  }
}

// Safe to call after any change that may affect the state, because a hook fires only when the
// wanted state differs from the one last delivered. A component disabled by itself and then by its
// parent gets one onDisabled.
void Engine::syncEnabled(Component& c) {
  if (!c.created_) return;
  const bool want =
      c.isAlive() && c.enabled_ && c.object_->isAlive() && c.object_->activeInHierarchy();
  if (want == c.enabledDelivered_) return;
  // Recorded before the hook runs, so a hook that toggles the component compares against the new
  // state.
  c.enabledDelivered_ = want;
  if (want) {
    if (!c.firstFrameDone_ && !c.firstFrameQueued_) {
      c.firstFrameQueued_ = true;
      firstFrameQueue_.push_back(&c);
    }
    // Before the first frame the component is left off the lists; runFirstFramePass adds it.
    // Disabling does not remove it here: the next walk skips it and then drops it.
    if (c.firstFrameDone_) listHooks(c);
    shield(&c, [&] { c.onEnabled(); });
  } else {
    shield(&c, [&] { c.onDisabled(); });
  }
}

// Lists a parent before its children, and callers walk the result backwards to reach children
// first. A dead child is skipped with everything below it; the root itself is not checked.
void Engine::preOrder(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    if (root.children_[i]->isAlive()) preOrder(*root.children_[i], out);
  }
}

std::vector<GameObject*>& Engine::acquireScratch() {
  // The lists sit in a deque, so adding one for a deeper walk leaves the references held by outer
  // walks valid. Each list keeps its capacity for the next walk at that depth.
  if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
  std::vector<GameObject*>& nodes = scratch_[scratchDepth_++];
  nodes.clear();
  return nodes;
}

void Engine::syncSubtree(GameObject& root, bool becameActive) {
  auto syncNode = [this](GameObject* node) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* c = node->components_[i].get();
      if (c->isAlive()) syncEnabled(*c);
    }
  };
  if (root.children_.empty()) {
    // The common case of a pooled copy: one object, no walk to gather.
    if (!becameActive && !root.activeInHierarchy()) {
      for (const auto& c : root.components_) stopRoutinesOf(*c);
    }
    syncNode(&root);
    return;
  }
  ScratchLease lease(*this);
  std::vector<GameObject*>& nodes = lease.nodes;
  preOrder(root, nodes);
  if (becameActive) {
    for (GameObject* node : nodes) {
      if (node->isAlive()) syncNode(node);
    }
    return;
  }
  // Deactivation runs from the leaves up, the reverse of activation. For a root with children
  // first and second, the order is second, first, root.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    GameObject* node = *it;
    if (!node->isAlive()) continue;
    // Asked again for each node because a hook run earlier in this walk may have reactivated it.
    // Routines stop because the object is inactive; syncEnabled alone does not stop them.
    if (!node->activeInHierarchy()) {
      for (const auto& c : node->components_) stopRoutinesOf(*c);
    }
    syncNode(node);
  }
}

void Engine::destroy(GameObject& object) {
  if (!object.isAlive() || object.destroyRequested_) return;
  // The object stays alive and keeps getting hooks until the end of the frame; the flag only
  // prevents a second entry in the queue.
  object.destroyRequested_ = true;
  pendingDestroy_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (!component.isAlive() || component.destroyRequested_) return;
  if (&component == component.object_->transform_) {
    throw std::logic_error("the Transform of '" + component.name() +
                           "' cannot be destroyed on its own; destroy its object");
  }
  component.destroyRequested_ = true;
  pendingComponentDestroy_.push_back(&component);
}

void Engine::destroyImmediate(GameObject& object) {
  destroyNow(object);
}

void Engine::destroyImmediate(Component& component) {
  destroyNow(component);
}

void Engine::destroyNow(GameObject& object) {
  if (!object.isAlive()) return;
  ScratchLease lease(*this);
  std::vector<GameObject*>& nodes = lease.nodes;
  preOrder(object, nodes);
  // The whole subtree gets onDisabled before any part gets onDestroyed, children first in both
  // passes, so an onDisabled hook still finds the rest of the subtree in place unless another hook
  // destroyed it.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    GameObject* node = *it;
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* c = node->components_[i].get();
      if (!c->isAlive() || !c->enabledDelivered_) continue;
      // Cleared before the hook, so a hook that destroys this object again does not cause a second
      // onDisabled.
      c->enabledDelivered_ = false;
      shield(c, [c] { c->onDisabled(); });
    }
  }
  // Gather again: a hook above may have added children.
  nodes.clear();
  preOrder(object, nodes);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    GameObject* node = *it;
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* c = node->components_[i].get();
      if (!c->isAlive()) continue;
      stopRoutinesOf(*c);
      // A component still waiting in a batch never had onCreated, so it gets no onDestroyed
      // either.
      if (c->created_) shield(c, [c] { c->onDestroyed(); });
      c->markDestroyed();
    }
    node->markDestroyed();
  }
  // Only the top of the subtree is unlinked; the nodes below keep their links to one another and
  // are released together by collect.
  if (object.parent_ != nullptr) std::erase(object.parent_->children_, &object);
  hasDead_ = true;
}

void Engine::destroyNow(Component& component) {
  if (!component.isAlive()) return;
  if (&component == component.object_->transform_) {
    throw std::logic_error("the Transform of '" + component.name() +
                           "' cannot be destroyed on its own; destroy its object");
  }
  if (component.enabledDelivered_) {
    component.enabledDelivered_ = false;
    shield(&component, [&] { component.onDisabled(); });
  }
  stopRoutinesOf(component);
  if (component.created_) shield(&component, [&] { component.onDestroyed(); });
  // The object still holds the dead component in its list until collect, so loops over components_
  // must check isAlive.
  component.markDestroyed();
  hasDead_ = true;
}

void Engine::processPendingDestroys() {
  // Repeats because onDisabled and onDestroyed may request more destruction. Each round works on
  // lists moved aside, so new requests join the next round instead of changing the list being
  // walked.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Component*> components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : components) destroyNow(*c);
    std::vector<GameObject*> objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : objects) destroyNow(*o);
  }
}

void Engine::destroySceneObjects(SceneHandle scene) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    // Children need no match of their own, since destroyNow takes the subtree. A root that a hook
    // adds to this scene meanwhile is reached as well, because the size is re-read.
    if (object->isAlive() && object->parent_ == nullptr && object->scene_ == scene) {
      destroyNow(*object);
    }
  }
}

void Engine::keepAcrossLoads(GameObject& object) {
  if (!object.isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, "GameObject");
  }
  if (object.parent_ != nullptr) {
    Log::warning(
        "only a root object can be kept across scene loads; '" + object.name() + "' has a parent",
        object.textForm());
    return;
  }
  // Keeping an object is just a change of scene: destroySceneObjects compares handles, so clearing
  // another scene passes it over.
  moveToScene(object, scenes_.keptScene().handle);
}

void Engine::moveToScene(GameObject& object, SceneHandle scene) {
  object.scene_ = scene;
  // Each node stores its own scene handle, so the whole subtree has to be rewritten.
  for (GameObject* child : object.children_) moveToScene(*child, scene);
}

void Engine::collect() {
  // Ended routines give their entries back for the next routine to start.
  std::size_t kept = 0;
  // Compacts in place and keeps the routines in the order they were started. If the second of
  // three has ended, the third moves into its slot, kept becomes 2, and resize drops the emptied
  // tail.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->stopped && !routines_[i]->running) {
      RoutineEntry& spare = *routines_[i];
      spare.routine.reset();
      spare.until = nullptr;
      spare.owner = nullptr;
      spare.ownerLiveness.reset();
      spare.stopped = false;
      spare.kind = RoutineEntry::Kind::NextFrame;
      spareRoutines_.push_back(std::move(routines_[i]));
    } else {
      if (kept != i) routines_[kept] = std::move(routines_[i]);
      ++kept;
    }
  }
  routines_.resize(kept);
  if (!hasDead_) return;
  hasDead_ = false;
  // The raw-pointer lists are filtered first, since the test reads the component itself; releasing
  // the owners before that would leave these lists pointing at freed memory.
  std::erase_if(components_, [](Component* c) { return !c->isAlive(); });
  std::erase_if(physicsStepHooks_, [](Component* c) { return !c->isAlive(); });
  std::erase_if(frameHooks_, [](Component* c) { return !c->isAlive(); });
  std::erase_if(lateFrameHooks_, [](Component* c) { return !c->isAlive(); });
  std::erase_if(firstFrameQueue_, [](Component* c) { return !c->isAlive(); });
  // Here dead components of living objects are released; those of dead objects go with their
  // object in the last step.
  for (auto& object : objects_) {
    if (object->isAlive()) {
      std::erase_if(object->components_, [](const auto& c) { return !c->isAlive(); });
    }
  }
  std::erase_if(objects_, [](const auto& o) { return !o->isAlive(); });
}

std::vector<Ref<GameObject>> Engine::rootObjects(const Scene& scene) const {
  std::vector<Ref<GameObject>> roots;
  for (const auto& object : objects_) {
    if (object->isAlive() && object->parent_ == nullptr && object->scene_ == scene.handle) {
      roots.emplace_back(object.get());
    }
  }
  return roots;
}

// Scans in creation order, so of several living objects with the same name the oldest is returned.
Ref<GameObject> Engine::findObject(std::string_view name) const {
  for (const auto& object : objects_) {
    if (object->isAlive() && object->name() == name) return Ref<GameObject>(object.get());
  }
  return {};
}

std::vector<Ref<GameObject>> Engine::interfaceObjectsAt(float x, float y) const {
  return InterfacePicker::objectsAt(*this, x, y);
}

std::vector<Ref<GameObject>> Engine::interfaceObjectsAtPointer() const {
  const Input& in = input_;
  return interfaceObjectsAt(in.pointerPosition().x, in.pointerPosition().y);
}

void Engine::readyForInput() {
  if (!inFrame_) runFirstFramePass();
}

Ref<GameObject> Engine::tapAt(float x, float y) {
  readyForInput();
  const Ref<GameObject> hit = InterfacePicker::controlAt(*this, x, y);
  if (!hit) return {};
  // A control with both kinds gets only its button clicked. The tapped object is returned even if
  // the click throws.
  if (Ref<Button> button = hit->getComponent<Button>()) {
    shield(button.tryGet(), [&] { button->click(); });
  } else if (Ref<Toggle> toggle = hit->getComponent<Toggle>()) {
    shield(toggle.tryGet(), [&] { toggle->click(); });
  }
  return hit;
}

void Engine::deliverContact(GameObject& trigger, Collider& other) {
  if (!trigger.isAlive() || !other.isAlive()) return;
  for (std::size_t i = 0; i < trigger.components_.size(); ++i) {
    Component* c = trigger.components_[i].get();
    // Checked per component because an earlier onContact may have disabled or destroyed it, or the
    // whole object.
    if (!c->isAlive() || !c->enabledDelivered_) continue;
    shield(c, [&] { c->onContact(other); });
  }
}

std::size_t Engine::livingObjectCount() const {
  // Counted rather than taken from the list's size, because destroyed objects stay in objects_
  // until collect.
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->isAlive(); }));
}

std::size_t Engine::livingComponentCount() const {
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                [](Component* c) { return c->isAlive(); }));
}

}  // namespace engine
