// Finds objects by their stable paths (docs/objects.md): the object names
// from a scene root joined by "/", looked up among the roots of the loaded
// scenes and of the objects kept across loads, then child by child by name,
// shown or not. The scenario runner and the demo's player use it to reach
// the buttons and panels a person sees. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class ObjectPaths {
 public:
  // The object at `path`, or null with `why` (when given) saying how far the
  // path reached.
  static engine::GameObject* Find(engine::Engine& engine, std::string_view path,
                                  std::string* why = nullptr);
  // The path of `object`: its name and its parents' names up to its root.
  // Empty when `Find` would not lead back to this object (a name with a
  // "/" in it, or an earlier sibling of the same name on the way).
  static std::string PathOf(engine::Engine& engine, engine::GameObject& object);
};

}  // namespace game
