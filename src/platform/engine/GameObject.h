// A scene object: a named node of a scene with an own active flag, a layer,
// a transform, an ordered list of children and attached components.
//
// Objects are created, copied and destroyed through the `Engine`, which owns
// them. "Active in the hierarchy" means the object's own flag and every
// parent's flag are set. Changing the flag delivers `onEnabled` to the newly
// active components parent-first, and `onDisabled` to the newly inactive ones
// children-first (see Component.h). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

class Engine;
class Transform;

using SceneHandle = int;

class GameObject final : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // "Name (GameObject)".
  std::string textForm() const override;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Shows (true) or hides (false) the object.
  void setActive(bool active);

  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }
  SceneHandle scene() const { return scene_; }

  Ref<GameObject> parent() const { return Ref<GameObject>(parent_); }
  // The parent for a walk up the hierarchy within one call (transforms, the
  // physics step); never keep it: hold `parent()` instead.
  GameObject* parentInWalk() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  // Throws std::out_of_range for an index past the last child.
  GameObject& child(std::size_t index) const;
  std::vector<Ref<GameObject>> children() const;
  // The first direct child with that name, or an empty Ref.
  Ref<GameObject> findChild(std::string_view name) const;
  // Moves the object under `parent` (null: to the scene's roots). With
  // `keepWorldPlacement` the world position and rotation are kept, otherwise
  // the local ones.
  void setParent(GameObject* parent, bool keepWorldPlacement = true);
  bool isChildOf(const GameObject& ancestor) const;

  // Attaches a new component; see Component.h for when its hooks run.
  template <typename T, typename... Args>
  Ref<T> addComponent(Args&&... args);

  // The first living component of exactly type T, or an empty Ref.
  template <typename T>
  Ref<T> getComponent() const;
  // The first living component that is a T or derives from it.
  template <typename T>
  Ref<T> getComponentOfKind() const;
  // Every living component of exactly type T on this object and below, in
  // hierarchy order; inactive objects only when asked.
  template <typename T>
  std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;

  // Living components in attachment order (the transform first).
  std::vector<Ref<Component>> components() const;

 private:
  friend class Component;  // finds its siblings by type
  friend class Engine;
  friend class Transform;  // marks the transforms below stale when it moves

  GameObject(Engine& engine, std::string name, SceneHandle scene);
  Component& attach(std::unique_ptr<Component> component, Component::Cloner cloner,
                    std::uint8_t hooks);
  Component* findExact(const std::type_info& type, std::size_t typeHash) const;

  Engine* engine_;
  std::string name_;
  bool activeSelf_ = true;
  int layer_ = 0;
  SceneHandle scene_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  bool destroyRequested_ = false;
};

template <typename T, typename... Args>
Ref<T> GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "addComponent<T> needs a Component type");
  Component::Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& original) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(original));
    };
  }
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  attach(std::move(component), cloner, Component::hooksOf<T>());
  return Ref<T>(raw);
}

template <typename T>
Ref<T> GameObject::getComponent() const {
  // The hash is worked out once per type; it spares comparing type names.
  static const std::size_t typeHash = typeid(T).hash_code();
  return Ref<T>(static_cast<T*>(findExact(typeid(T), typeHash)));
}

template <typename T>
Ref<T> GameObject::getComponentOfKind() const {
  for (const auto& component : components_) {
    if (!component->isAlive()) continue;
    if (T* match = dynamic_cast<T*>(component.get())) return Ref<T>(match);
  }
  return {};
}

template <typename T>
std::vector<Ref<T>> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> found;
  if (!includeInactive && !activeInHierarchy()) return found;
  if (Ref<T> own = getComponent<T>()) found.push_back(own);
  for (GameObject* child : children_) {
    if (!child->isAlive()) continue;
    auto below = child->getComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace engine
