// The build list of scenes and their loading.
//
// The game registers each scene of the build with a factory that creates the
// scene's objects; build indices follow the order of registration.
//
// Loading a scene (replace mode): every object of the loaded scenes except
// those kept across loads is destroyed (onDisabled, onDestroyed), the new
// scene becomes the active scene, its factory builds its objects, every new
// component gets onCreated, then every active one onEnabled, and then the
// scene-loaded notification is raised with the scene and the mode; the new
// components get onFirstFrame at the start of the next frame. Add mode keeps
// the loaded scenes and the active scene.
//
// A synchronous load asked for during a frame is carried out at the end of
// that frame; asked for between frames it is carried out at once. An
// asynchronous load advances once per frame over `asyncLoadFrames` frames
// (progress 0 … 0.9), then switches the scene in during the next frame's
// load step and reports progress 1 and done. A scene loaded at once in
// replace mode takes the place of the replace-mode loads still running in
// the background: they are dropped (done, never switched in), so the load
// asked for last is the scene that stays; while one waits for the end of the
// frame, no background load switches in. A name or index that is not in
// the build logs an error and leaves the current scene in place (an
// asynchronous request then returns an empty handle). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncLoad.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Scene.h"

namespace engine {

class Engine;

using SceneFactory = std::function<void(Engine&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  // Adds a scene at the end of the build list; returns its build index.
  int addToBuild(std::string name, SceneFactory factory);
  int sceneCountInBuild() const { return static_cast<int>(build_.size()); }
  // −1 for a name that is not in the build.
  int buildIndexOf(std::string_view name) const;
  // "" for an index outside the build.
  std::string nameOfBuildIndex(int buildIndex) const;

  Scene activeScene() const;
  std::vector<Scene> loadedScenes() const;
  // The scene that holds the objects kept across loads.
  Scene keptScene() const;

  void load(int buildIndex, LoadMode mode = LoadMode::Replace);
  void load(std::string_view name, LoadMode mode = LoadMode::Replace);
  AsyncLoad loadAsync(int buildIndex, LoadMode mode = LoadMode::Replace);
  AsyncLoad loadAsync(std::string_view name, LoadMode mode = LoadMode::Replace);

  // Raised after a scene has loaded, before its first frame. Handlers run in
  // order, each inside the host's error boundary.
  CallbackList<Scene, LoadMode>& sceneLoaded() { return sceneLoaded_; }

  // Every load carried out so far, oldest first (read by tests and the runner).
  const std::vector<std::string>& loadHistory() const { return history_; }

 private:
  friend class Engine;

  struct BuildEntry {
    std::string name;
    SceneFactory factory;
  };
  struct PendingLoad {
    int buildIndex;
    LoadMode mode;
  };

  bool checkIndex(int buildIndex, std::string_view what) const;
  void perform(int buildIndex, LoadMode mode);
  void performPending();
  // Performs a load asked for at once, dropping the background loads it replaces.
  void performAtOnce(int buildIndex, LoadMode mode);
  void advanceAsync();

  Engine& engine_;
  std::vector<BuildEntry> build_;
  std::vector<Scene> loaded_;
  int activeHandle_ = -1;
  int nextHandle_ = 1;
  int loadDepth_ = 0;
  std::vector<PendingLoad> pending_;
  std::vector<std::shared_ptr<AsyncLoad::State>> async_;
  CallbackList<Scene, LoadMode> sceneLoaded_;
  std::vector<std::string> history_;
};

}  // namespace engine
