/*
 * Keeps the scene tree's links and each node's list of components. A child's parent pointer and
 * the parent's child list are non-owning and change together in setParent, while components are
 * owned by their object. Active state is worked out on demand by walking up the parents, so
 * setActive and setParent compare the state around a change and call the engine's syncSubtree only
 * where it flips. attach stamps each component with the type hash that findExact filters on.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name, SceneHandle scene)
    : engine_(&engine), name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

std::string GameObject::textForm() const {
  return name_ + " (GameObject)";
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* node = this; node != nullptr; node = node->parent_) {
    if (!node->activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only the flag changes: nothing in this subtree was active before or
  // becomes active now. The flag takes effect once the parents are active.
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (parentActive && isAlive()) engine_->syncSubtree(*this, active);
}

GameObject& GameObject::child(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("child index " + std::to_string(index) + " is out of range for '" +
                            name_ + "', which has " + std::to_string(children_.size()) +
                            " children");
  }
  return *children_[index];
}

std::vector<Ref<GameObject>> GameObject::children() const {
  std::vector<Ref<GameObject>> out;
  out.reserve(children_.size());
  // Children that are no longer alive are not filtered out here, unlike in findChild.
  for (GameObject* c : children_) out.emplace_back(c);
  return out;
}

Ref<GameObject> GameObject::findChild(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->isAlive() && c->name_ == name) return Ref<GameObject>(c);
  }
  return {};
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* node = parent_; node != nullptr; node = node->parent_) {
    if (node == &ancestor) return true;
  }
  return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
  if (parent == parent_) return;
  // A loop in the parent links would keep the upward walks in activeInHierarchy and isChildOf from
  // ending. Both checks throw before anything has been changed.
  if (parent == this || (parent && parent->isChildOf(*this))) {
    throw std::logic_error("cannot put '" + name_ + "' under itself or one of its children");
  }
  if (parent && !parent->isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, "GameObject");
  }
  // These three depend on the parent chain, so they are read before the relinking below.
  const bool wasActive = activeInHierarchy();
  const glm::vec3 worldPosition = transform_->position();
  const glm::quat worldRotation = transform_->rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->scene_ != scene_) engine_->moveToScene(*this, parent_->scene_);
  }
  // The world placement worked out under the old parent no longer holds. Without
  // keepWorldPlacement the local values stay, and the object moves along with its new parent.
  transform_->markStale();
  if (keepWorldPlacement) {
    transform_->setPosition(worldPosition);
    transform_->setRotation(worldRotation);
  }
  const bool nowActive = activeInHierarchy();
  // Moving an active object under a hidden parent gives true, then false, and the subtree is told
  // it became inactive. A move between two active parents reports nothing.
  if (wasActive != nowActive) engine_->syncSubtree(*this, nowActive);
}

Component& GameObject::attach(std::unique_ptr<Component> component, Component::Cloner cloner,
                              std::uint8_t hooks) {
  if (!isAlive()) {
    throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, "GameObject");
  }
  component->object_ = this;
  component->cloner_ = cloner;
  component->hooks_ = hooks;
  const Component& attaching = *component;
  // typeid applied to a reference to a polymorphic object gives its dynamic type, so the hash is
  // that of the derived class and not of Component.
  component->typeHash_ = typeid(attaching).hash_code();
  components_.push_back(std::move(component));
  Component& attached = *components_.back();
  // The engine hears of the component only once it is in the list with its owner, cloner and hooks
  // set.
  engine_->componentAttached(attached);
  return attached;
}

Component* GameObject::findExact(const std::type_info& type, std::size_t typeHash) const {
  for (const auto& component : components_) {
    // Different types may share a hash, so an equal hash only narrows the search and the type
    // comparison below decides.
    if (component->typeHash_ != typeHash || !component->isAlive()) continue;
    const Component& candidate = *component;
    if (typeid(candidate) == type) return component.get();
  }
  return nullptr;
}

std::vector<Ref<Component>> GameObject::components() const {
  std::vector<Ref<Component>> out;
  for (const auto& component : components_) {
    if (component->isAlive()) out.emplace_back(component.get());
  }
  return out;
}

}  // namespace engine
