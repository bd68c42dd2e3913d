// The host engine: owns every scene object and component, the scenes, time,
// input, the stored data and the other host services, and runs the frames.
//
// An engine is a game's world: besides its objects it owns the game's
// state (`world()`, what the game's static facades and `WorldLocal`s reach)
// and the game's log (`log()`). It is current on the thread that made it,
// for its whole life (`Engine::current()`), so several games may run in one
// process, one per thread. It is made, run and destroyed on that thread (its
// main thread); only the dispatcher takes work from other threads.
//
// Order of one frame (`tick`):
//   1. time advances (fixed step, or the given real duration); with a
//      simulated clock set, it moves to the new unscaled time and the work
//      of the SDKs and web-service doubles due by then runs and settles;
//   2. work posted to the main-thread dispatcher runs;
//   3. onFirstFrame for every component that became active and enabled since
//      the last frame (and for any enabled during this pass);
//   4. zero or more fixed physics steps, each: onPhysicsStep, then the
//      physics simulation (which may deliver onContact);
//   5. onFrame;
//   6. asynchronous scene loads advance; a finished one switches its scene in;
//   7. routines resume whose wait is over;
//   8. onLateFrame;
//   9. synchronous scene loads asked for during the frame are carried out;
//  10. objects destroyed "at the end of the frame" are destroyed;
//  11. memory of everything destroyed is released.
// Per-frame hooks walk the components in creation order; a component created
// during a walk waits for the next frame. Each of onPhysicsStep, onFrame and
// onLateFrame has its own list, holding only the components whose type
// overrides that hook. Every hook, routine step, posted
// work and host notification runs inside the error boundary: an error is
// logged at error level with its message and the frame goes on.
//
// Object lifetime: `destroy` takes effect at the end of the frame,
// `destroyImmediate` at once. Either way every Ref to the object or its
// components reports absent from that moment; memory is released only in
// step 11 (or when the engine itself is destroyed), so a hook that destroys
// its own object can safely finish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/AudioSystem.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PhysicsSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineId.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/IntStore.h"

namespace engine {

class WorldLog;
class WorldState;

class Collider;
class MainThreadDispatcher;
class SimulatedClock;
class TimedRoutine;

class Engine {
 public:
  // Without a store the engine keeps its data in memory.
  explicit Engine(EngineConfig config = {}, std::unique_ptr<IntStore> store = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running on the calling thread; throws std::logic_error when
  // there is none.
  static Engine& current();
  static bool hasCurrent();

  // The game's state beside the objects, destroyed after them.
  WorldState& world() { return *world_; }
  // The game's log sinks: they see the lines logged on this engine's thread
  // and on the threads of its SDKs.
  WorldLog& log() { return *log_; }

  const EngineConfig& config() const { return config_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  // The screen the interface is shown on, in interface pixels: the layout's
  // size unless a renderer with another shape says otherwise. The root
  // rectangles fill it; see UiRect for how the room beyond the layout is
  // shared out.
  glm::vec2 interfaceCanvas() const { return interfaceCanvas_; }
  void setInterfaceCanvas(glm::vec2 size) { interfaceCanvas_ = size; }
  SceneManager& scenes() { return scenes_; }
  const SceneManager& scenes() const { return scenes_; }
  Application& application() { return application_; }
  Assets& assets() { return assets_; }
  AudioSystem& audio() { return audio_; }
  Random& random() { return random_; }
  IntStore& store() { return *store_; }
  void setStore(std::unique_ptr<IntStore> store);
  MainThreadDispatcher& dispatcher() { return *dispatcher_; }
  std::shared_ptr<MainThreadDispatcher> sharedDispatcher() { return dispatcher_; }
  // The clock of the simulated SDKs and web-service doubles, moved at the
  // start of every frame; null (the default) leaves them on real time.
  void setSimulatedClock(std::shared_ptr<SimulatedClock> clock) {
    simulatedClock_ = std::move(clock);
  }
  const std::shared_ptr<SimulatedClock>& simulatedClock() const { return simulatedClock_; }
  void setPhysicsSystem(std::unique_ptr<PhysicsSystem> physics) { physics_ = std::move(physics); }
  PhysicsSystem* physicsSystem() const { return physics_.get(); }

  // ---- start-up and frames ----

  // Raised once by `start`, before the first scene loads.
  CallbackList<>& beforeFirstSceneLoad() { return beforeFirstScene_; }
  // Raises `beforeFirstSceneLoad`, then loads build index 0.
  void start();
  // One frame of the configured frame time.
  void tick();
  // One frame lasting `realSeconds` of real time.
  void tick(double realSeconds);
  void runFrames(int frames);
  // Runs frames of the configured length until `seconds` of real time passed.
  void runFor(double seconds);
  bool inFrame() const { return inFrame_; }

  // ---- scene objects ----

  // A new active object, under `parent` or at the roots of the scene being
  // built (between frames and during frames: the active scene).
  Ref<GameObject> createObject(std::string name, GameObject* parent = nullptr);
  // A copy of `original` and everything below it, under `parent` (or at the
  // roots), keeping the original's local placement and active flags. Refs
  // inside the copy that point into the original are re-pointed at the copy.
  // Throws when the original is absent or holds a component that cannot be
  // copied.
  Ref<GameObject> instantiate(const GameObject& original, GameObject* parent = nullptr);
  void destroy(GameObject& object);
  void destroy(Component& component);
  void destroyImmediate(GameObject& object);
  void destroyImmediate(Component& component);
  // Keeps a root object (and all below it) across scene loads; logs a warning
  // and does nothing for an object that is not a root.
  void keepAcrossLoads(GameObject& object);

  // The first living component of type T (or derived) in the loaded scenes,
  // on an active object unless `includeInactive`.
  template <typename T>
  Ref<T> findObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<Ref<T>> findObjectsOfType(bool includeInactive = false) const;
  // The same into `found` (emptied first, its room kept): a caller that
  // looks every frame allocates nothing once its list is large enough.
  template <typename T>
  void findObjectsOfType(std::vector<Ref<T>>& found, bool includeInactive = false) const;
  // The root objects of a loaded scene, in creation order.
  std::vector<Ref<GameObject>> rootObjects(const Scene& scene) const;
  // The first object with that name in the loaded scenes, active or not.
  Ref<GameObject> findObject(std::string_view name) const;

  // ---- interface ----

  // Objects on the "UI" layer under a point, topmost first (higher canvas
  // sort order first, then later in the hierarchy first).
  std::vector<Ref<GameObject>> interfaceObjectsAt(float x, float y) const;
  // The same at the input's pointer position.
  std::vector<Ref<GameObject>> interfaceObjectsAtPointer() const;
  // A tap at a point: the control the hit test gives it to (the topmost
  // object there, or its nearest ancestor with a button or a toggle; see
  // InterfacePicker::controlAt) is clicked, inside the error boundary. A
  // panel on top without a control takes the tap: nothing under it is
  // clicked. Returns the object tapped, or an empty Ref when the tap reached
  // no control. Delivered between frames, it comes after readyForInput().
  Ref<GameObject> tapAt(float x, float y);
  // Input delivered between frames reaches the game as input inside a frame
  // would, after that frame's onFirstFrame pass: whatever is on the screen
  // (a pop-up shown, a scene switched in during the last frame) has had its
  // first frame. Runs the onFirstFrame hooks that are due; nothing inside a
  // frame.
  void readyForInput();

  // ---- physics ----

  // A collider entered the trigger volume on `trigger`: onContact on each
  // active, enabled component of that object. The physics system's contacts
  // come here through the step's `PhysicsSystem::StepHost`.
  void deliverContact(GameObject& trigger, Collider& other);

  // ---- error boundary ----

  // Runs `work`; an error it throws is logged at error level (with the text
  // form of `context` when given) and swallowed. Returns false on an error.
  bool guarded(const std::function<void()>& work, std::string_view context = {});

  // Counts of what the engine holds, for tests and the runner's summary.
  std::size_t livingObjectCount() const;
  std::size_t livingComponentCount() const;
  std::size_t runningRoutineCount() const;
  // Calls of onPhysicsStep, onFrame and onLateFrame made so far, for tests
  // and profiling.
  std::uint64_t frameHookCallCount() const { return frameHookCalls_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  // A running routine with its owner and its wait (defined with the engine's
  // code: only the engine reads it).
  struct RoutineEntry;

  GameObject& newObject(std::string name, GameObject* parent, SceneHandle scene);
  void componentAttached(Component& component);
  void beginBatch();
  void endBatch();
  void syncEnabled(Component& component);
  void syncSubtree(GameObject& root, bool becameActive);
  // Reusable node lists for the hierarchy walks; walks may nest (a hook that
  // shows another object), so each nesting level has its own list.
  std::vector<GameObject*>& acquireScratch();
  struct ScratchLease {
    explicit ScratchLease(Engine& e) : engine(e), nodes(e.acquireScratch()) {}
    ~ScratchLease() { --engine.scratchDepth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Engine& engine;
    std::vector<GameObject*>& nodes;
  };
  void destroyNow(GameObject& object);
  void destroyNow(Component& component);
  void destroySceneObjects(SceneHandle scene);
  void moveToScene(GameObject& object, SceneHandle scene);
  void collect();
  void runFirstFramePass();
  void runPhysics();
  // Calls `hook` on the active, enabled components of `list` (one hook's
  // list), then drops the ones that are no longer so from it.
  template <typename Hook>
  void walkHookList(std::vector<Component*>& list, std::uint8_t hookBit, Hook hook);
  // Puts a component whose first frame is done, and which is active and
  // enabled, on the lists of the hooks its type overrides.
  void listHooks(Component& component);
  void insertByCreation(std::vector<Component*>& list, Component& component);
  template <typename Work>
  bool shield(const Object* context, Work&& work);
  void reportError(const Object* context, const char* message);
  void processPendingDestroys();
  void runRoutines();
  void armRoutine(RoutineEntry& entry);
  RoutineId startRoutine(Component& owner, TimedRoutine routine);
  void stopRoutine(RoutineId id);
  void stopRoutinesOf(const Component& owner);
  void endRoutine(RoutineEntry& entry);
  SceneHandle targetScene() const;
  void preOrder(GameObject& root, std::vector<GameObject*>& out) const;

  EngineConfig config_;
  std::shared_ptr<WorldLog> log_;
  WorldLog* previousLog_ = nullptr;  // bound on this thread before this engine
  std::unique_ptr<WorldState> world_;
  Time time_;
  Input input_;
  glm::vec2 interfaceCanvas_;
  Application application_;
  Assets assets_;
  AudioSystem audio_;
  Random random_;
  std::unique_ptr<IntStore> store_;
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::shared_ptr<SimulatedClock> simulatedClock_;
  CallbackList<> beforeFirstScene_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> components_;                // creation order
  std::uint64_t nextCreationOrder_ = 0;
  // The components each per-frame hook is called on, in creation order.
  // Membership is added when a component becomes active and enabled with its
  // first frame done, and dropped after a walk finds it disabled or dead.
  std::vector<Component*> physicsStepHooks_;
  std::vector<Component*> frameHooks_;
  std::vector<Component*> lateFrameHooks_;
  std::vector<Component*>* walkingList_ = nullptr;  // the list being walked
  std::size_t walkIndex_ = 0;                       // its entry being visited
  std::uint64_t frameHookCalls_ = 0;
  std::vector<Component*> firstFrameQueue_;
  std::vector<Component*> firstFrameWaiting_;
  std::deque<std::vector<GameObject*>> scratch_;  // stable while it grows
  std::size_t scratchDepth_ = 0;
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  bool hasDead_ = false;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
  RoutineId nextRoutineId_ = 1;

  double physicsAccumulator_ = 0.0;
  bool inFrame_ = false;
  bool started_ = false;
  std::vector<SceneHandle> buildTargets_;  // scenes being built, innermost last

  SceneManager scenes_;
};

template <typename Work>
bool Engine::shield(const Object* context, Work&& work) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    reportError(context, error.what());
  } catch (...) {
    reportError(context, "unknown error");
  }
  return false;
}

template <typename T>
Ref<T> Engine::findObjectOfType(bool includeInactive) const {
  for (Component* component : components_) {
    if (!component->isAlive()) continue;
    if (!includeInactive && !component->gameObject().activeInHierarchy()) continue;
    if (T* match = dynamic_cast<T*>(component)) return Ref<T>(match);
  }
  return {};
}

template <typename T>
std::vector<Ref<T>> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<Ref<T>> found;
  findObjectsOfType(found, includeInactive);
  return found;
}

template <typename T>
void Engine::findObjectsOfType(std::vector<Ref<T>>& found, bool includeInactive) const {
  found.clear();
  for (Component* component : components_) {
    if (!component->isAlive()) continue;
    if (!includeInactive && !component->gameObject().activeInHierarchy()) continue;
    if (T* match = dynamic_cast<T*>(component)) found.emplace_back(match);
  }
}

}  // namespace engine
