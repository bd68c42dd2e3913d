/*
 * Keeps the build list and the loaded scenes, and carries out loads along two routes. A direct
 * load runs at once through `performAtOnce`, or waits in `pending_` while a frame or another load
 * is in progress. A background load is a shared state in `async_` that `advanceAsync` moves
 * forward. Both routes meet in `perform`, which swaps the scenes, runs the factory and notifies
 * the handlers.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
constexpr int kKeptHandle = 0;
constexpr int kStartHandle = 1;
const char* const kKeptName = "KeptAcrossLoads";
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // Before any load the host shows an empty start-up scene outside the build.
  loaded_.push_back(Scene{kStartHandle, "", -1});
  activeHandle_ = kStartHandle;
  nextHandle_ = kStartHandle + 1;
}

int SceneManager::addToBuild(std::string name, SceneFactory factory) {
  build_.push_back(BuildEntry{std::move(name), std::move(factory)});
  return static_cast<int>(build_.size()) - 1;
}

// Takes the first match, so of two scenes registered under one name the later is reachable by
// index only.
int SceneManager::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < build_.size(); ++i) {
    if (build_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneManager::nameOfBuildIndex(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) return {};
  return build_[static_cast<std::size_t>(buildIndex)].name;
}

// Matches by handle, because add mode can load the same build scene twice under one name and
// index.
Scene SceneManager::activeScene() const {
  for (const Scene& scene : loaded_) {
    if (scene.handle == activeHandle_) return scene;
  }
  return loaded_.empty() ? Scene{} : loaded_.front();
}

std::vector<Scene> SceneManager::loadedScenes() const {
  return loaded_;
}

// Built on demand and not held in `loaded_`, so a replace load, which walks that list, passes its
// objects by.
Scene SceneManager::keptScene() const {
  return Scene{kKeptHandle, kKeptName, -1};
}

bool SceneManager::checkIndex(int buildIndex, std::string_view what) const {
  if (buildIndex >= 0 && buildIndex < sceneCountInBuild()) return true;
  Log::error("cannot load scene " + std::string(what) + ": the build holds " +
             std::to_string(build_.size()) + " scene(s), with build indices 0 to " +
             std::to_string(static_cast<int>(build_.size()) - 1));
  return false;
}

void SceneManager::load(int buildIndex, LoadMode mode) {
  if (!checkIndex(buildIndex, std::to_string(buildIndex))) return;
  // `loadDepth_` is above 0 while `perform` runs, so a load requested by a factory or handler
  // queues instead of nesting inside the unfinished one.
  if (engine_.inFrame() || loadDepth_ > 0) {
    pending_.push_back(PendingLoad{buildIndex, mode});
    return;
  }
  performAtOnce(buildIndex, mode);
  performPending();
}

void SceneManager::load(std::string_view name, LoadMode mode) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("cannot load scene '" + std::string(name) +
               "': it is not in the build; add it to the build list first");
    return;
  }
  load(index, mode);
}

AsyncLoad SceneManager::loadAsync(int buildIndex, LoadMode mode) {
  if (!checkIndex(buildIndex, std::to_string(buildIndex))) return AsyncLoad();
  auto state = std::make_shared<AsyncLoad::State>();
  state->buildIndex = buildIndex;
  state->mode = mode;
  // At least one frame, so the progress division in `advanceAsync` cannot divide by zero.
  state->framesNeeded = std::max(1, engine_.config().asyncLoadFrames);
  state->startFrame = engine_.time().frameCount();
  async_.push_back(state);
  return AsyncLoad(state);
}

AsyncLoad SceneManager::loadAsync(std::string_view name, LoadMode mode) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    Log::error("cannot load scene '" + std::string(name) +
               "': it is not in the build; add it to the build list first");
    return AsyncLoad();
  }
  return loadAsync(index, mode);
}

void SceneManager::perform(int buildIndex, LoadMode mode) {
  ++loadDepth_;
  // A copy, since the factory may call `addToBuild`, which can reallocate `build_` and leave a
  // reference dangling.
  const BuildEntry entry = build_[static_cast<std::size_t>(buildIndex)];
  if (mode == LoadMode::Replace) {
    for (const Scene& scene : loaded_) engine_.destroySceneObjects(scene.handle);
    loaded_.clear();
  }
  // Handles count up and are not reused, so reloading a build scene gives a Scene unequal to the
  // earlier one.
  const Scene scene{nextHandle_++, entry.name, buildIndex};
  loaded_.push_back(scene);
  if (mode == LoadMode::Replace) activeHandle_ = scene.handle;
  history_.push_back(entry.name);

  engine_.buildTargets_.push_back(scene.handle);
  engine_.beginBatch();
  engine_.shield(nullptr, [&] {
    if (entry.factory) entry.factory(engine_);
  });
  engine_.endBatch();
  engine_.buildTargets_.pop_back();

  // Hold the snapshot: handlers may add or remove entries while it is walked.
  const auto handlers = sceneLoaded_.entries();
  for (const auto& handler : *handlers) {
    engine_.shield(nullptr, [&] { handler(scene, mode); });
  }
  --loadDepth_;
}

void SceneManager::performPending() {
  while (!pending_.empty()) {
    // Copied and removed before it runs, because the load may append further requests to
    // `pending_`; those are served later in this same loop, in order of request.
    const PendingLoad next = pending_.front();
    pending_.erase(pending_.begin());
    performAtOnce(next.buildIndex, next.mode);
  }
}

void SceneManager::performAtOnce(int buildIndex, LoadMode mode) {
  if (mode == LoadMode::Replace) {
    for (const auto& state : async_) {
      // Background loads in add mode carry on, as they replace nothing.
      if (state->mode != LoadMode::Replace || state->done) continue;
      state->dropped = true;
      state->done = true;
    }
    std::erase_if(async_, [](const auto& state) { return state->done; });
  }
  perform(buildIndex, mode);
}

// With 3 frames needed and a request in frame 10, frames 11 to 13 report 0.3, 0.6 and 0.9, and
// frame 14 switches the scene in. Handlers run inside `perform`, so they still see 0.9 and not
// done.
void SceneManager::advanceAsync() {
  const long long frame = engine_.time().frameCount();
  // A copy of the list, as a factory or handler may call `loadAsync` and grow `async_` during the
  // walk. Such a newcomer starts advancing next frame.
  const std::vector<std::shared_ptr<AsyncLoad::State>> running = async_;
  for (const auto& state : running) {
    if (state->done || state->startFrame >= frame) continue;
    // A scene asked for at once this frame goes in instead, at its end.
    if (state->framesDone >= state->framesNeeded && !pending_.empty()) continue;
    if (state->framesDone < state->framesNeeded) {
      ++state->framesDone;
      state->progress =
          0.9f * static_cast<float>(state->framesDone) / static_cast<float>(state->framesNeeded);
      continue;
    }
    perform(state->buildIndex, state->mode);
    state->progress = 1.0f;
    state->done = true;
  }
  std::erase_if(async_, [](const auto& state) { return state->done; });
}

}  // namespace engine
