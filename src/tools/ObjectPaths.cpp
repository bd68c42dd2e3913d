/*
 * Turns a slash-separated path into an object, and an object back into such a path. Find splits
 * the path, then walks down from each scene root that bears the first name, remembering the
 * deepest miss for its message. PathOf climbs the parents to build a path and runs Find on it, so
 * a path it returns leads back to the same object.
 */
#include "tools/ObjectPaths.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace game {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

}  // namespace

engine::GameObject* ObjectPaths::Find(engine::Engine& engine, std::string_view path,
                                      std::string* why) {
  std::vector<std::string_view> names;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    // For the last name `slash` is npos, and substr cuts the oversized count at the end of the
    // text.
    names.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  std::vector<engine::Scene> scenes = engine.scenes().loadedScenes();
  const engine::Scene kept = engine.scenes().keptScene();
  if (kept.isValid() && std::find(scenes.begin(), scenes.end(), kept) == scenes.end()) {
    scenes.push_back(kept);
  }
  std::string deepest;
  std::size_t deepestLevel = 0;
  for (const engine::Scene& scene : scenes) {
    for (const engine::Ref<engine::GameObject>& root : engine.rootObjects(scene)) {
      if (!root || root->name() != names.front()) continue;
      engine::GameObject* at = root.tryGet();
      std::size_t level = 1;
      for (; level < names.size(); ++level) {
        engine::Ref<engine::GameObject> child = at->findChild(names[level]);
        if (!child) break;
        at = child.tryGet();
      }
      if (level == names.size()) return at;
      // A root that fails does not end the search, as another may share its name. `level` counts
      // the names matched: "A/B/C" without a C gives 2.
      if (level >= deepestLevel) {
        deepestLevel = level;
        deepest = Quoted(at->name()) + " has no child " + Quoted(names[level]);
      }
    }
  }
  if (why) {
    *why = "no object at " + std::string(path) + ": " +
           (deepest.empty() ? "no scene root is called " + Quoted(names.front()) : deepest);
  }
  return nullptr;
}

std::string ObjectPaths::PathOf(engine::Engine& engine, engine::GameObject& object) {
  std::string path;
  for (engine::GameObject* at = &object; at != nullptr; at = at->parentInWalk()) {
    if (at->name().find('/') != std::string::npos || at->name().empty()) return "";
    path = path.empty() ? at->name() : at->name() + "/" + path;
  }
  return Find(engine, path) == &object ? path : "";
}

}  // namespace game
