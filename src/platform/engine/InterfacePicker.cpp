/*
 * Answers which interface objects lie under a screen point by walking the active hierarchies from
 * their roots, collecting hits and sorting them topmost first. controlAt takes only the first of
 * those hits, and controlOf climbs from it to the nearest button or toggle. No result is kept
 * between calls, so each query walks the objects again.
 */
#include "platform/engine/InterfacePicker.h"

#include <algorithm>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiRect.h"

namespace engine {

namespace {

struct Hit {
  GameObject* object;
  int order;         // the canvas order
  std::size_t walk;  // position in the depth-first walk
};

bool isHitAt(const GameObject& object, float x, float y) {
  if (object.layer() != Layers::UI) return false;
  const Ref<UiRect> rect = object.getComponent<UiRect>();
  return rect && rect->enabled() && rect->raycastTarget && rect->worldRect().contains(x, y);
}

// Visits `object` and everything active below it, parent before children.
void walk(GameObject& object, float x, float y, std::size_t& visited, std::vector<Hit>& hits) {
  // An inactive object cuts off its whole subtree, so testing the object's own flag is enough: its
  // parents passed the same test on the way down.
  if (!object.isAlive() || !object.activeSelf()) return;
  // Taken before the children are visited, so a child has a higher number than its parent and wins
  // over it at equal canvas order. Objects that are not hit use up numbers too.
  const std::size_t position = visited++;
  if (isHitAt(object, x, y))
    hits.push_back(Hit{&object, Canvas::effectiveOrderOf(object), position});
  for (const Ref<GameObject>& child : object.children()) {
    if (GameObject* below = child.tryGet()) walk(*below, x, y, visited, hits);
  }
}

}  // namespace

std::vector<Ref<GameObject>> InterfacePicker::objectsAt(const Engine& engine, float x, float y) {
  std::vector<int> scenes;
  for (const Scene& scene : engine.scenes().loadedScenes()) scenes.push_back(scene.handle);
  scenes.push_back(engine.scenes().keptScene().handle);

  // Every object gets its transform first, so the transforms in creation
  // order give the objects in creation order, whatever scene they are in.
  std::vector<Hit> hits;
  // Shared by all the roots, so walk positions stay unique and a later root's objects rank above
  // an earlier root's at equal order.
  std::size_t visited = 0;
  for (const Ref<Transform>& transform : engine.findObjectsOfType<Transform>(true)) {
    GameObject& object = transform->gameObject();
    if (object.parent().isSet()) continue;  // reached from its root
    if (std::find(scenes.begin(), scenes.end(), object.scene()) == scenes.end()) continue;
    walk(object, x, y, visited, hits);
  }

  // Hits with (order, walk) of (0, 3), (0, 7) and (2, 1) come out as (2, 1), (0, 7), (0, 3).
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.order != b.order) return a.order > b.order;
    return a.walk > b.walk;
  });
  std::vector<Ref<GameObject>> found;
  found.reserve(hits.size());
  for (const Hit& hit : hits) found.emplace_back(hit.object);
  return found;
}

Ref<GameObject> InterfacePicker::controlAt(const Engine& engine, float x, float y) {
  const std::vector<Ref<GameObject>> hits = objectsAt(engine, x, y);
  if (hits.empty()) return {};
  return controlOf(*hits.front());
}

Ref<GameObject> InterfacePicker::controlOf(GameObject& topmost) {
  for (GameObject* at = &topmost; at != nullptr; at = at->parentInWalk()) {
    if (at->getComponent<Button>() || at->getComponent<Toggle>()) return Ref<GameObject>(at);
  }
  return {};
}

}  // namespace engine
