// Base of every behaviour attached to a scene object.
//
// Lifecycle, as the host calls it (see Engine.h for the frame order):
// - `onCreated`: once, right after the component is attached (after the whole
//   scene or copied hierarchy is built when it comes with one), whether or
//   not its object is active. Every `onCreated` of a batch runs before the
//   first `onEnabled` of that batch.
// - `onEnabled` / `onDisabled`: each time the component becomes, or stops
//   being, "active and enabled": its own enabled flag set and its object
//   active in the hierarchy. They always alternate, starting with onEnabled.
//   A destroyed component gets onDisabled first if it was enabled.
// - `onFirstFrame`: once, at the start of the first frame in which the
//   component is active and enabled (a component enabled during a frame's
//   walk gets it at the start of the next frame).
// - `onPhysicsStep`: every fixed physics step, before the physics moves bodies.
// - `onFrame`: every frame, after the first-frame and physics passes.
// - `onLateFrame`: every frame, after the routines have been resumed.
// - `onContact`: a trigger volume on this object was entered by `other`.
// - `onDestroyed`: once, when the component or its object is destroyed.
// Only active-and-enabled components get the per-frame hooks. Every call is
// made inside the host's error boundary: an error is logged and the frame goes on.
//
// Routines started by a component end when they finish, when the component is
// destroyed, or when its object stops being active in the hierarchy.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineId.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
class TimedRoutine;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const;
  Transform& transform() const;
  Engine& engine() const;

  // The object's name.
  const std::string& name() const;
  std::string textForm() const override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Own flag set and object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // A component of exactly type T on the same object, or an empty Ref.
  template <typename T>
  Ref<T> getComponent() const;

  // Starts a routine owned by this component: its first step runs at once;
  // the host resumes it every frame after that. Throws when the object is
  // not active in the hierarchy.
  RoutineId startRoutine(TimedRoutine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // The routines started by this component that have not ended.
  std::uint32_t routinesRunning() const { return liveRoutines_; }

 protected:
  // A copy (made when a hierarchy is instantiated) belongs to no object yet.
  Component(const Component& other);

  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onDisabled() {}
  virtual void onFirstFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onContact(Collider& other) { (void)other; }
  virtual void onDestroyed() {}

 private:
  friend class Engine;
  friend class GameObject;

  // The living component of exactly `type` on the same object, or null.
  Component* findOnObject(const std::type_info& type, std::size_t typeHash) const;

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;           // onCreated has run
  bool enabledDelivered_ = false;  // onEnabled ran without a matching onDisabled
  bool firstFrameDone_ = false;
  bool firstFrameQueued_ = false;
  bool destroyRequested_ = false;
  std::uint32_t liveRoutines_ = 0;  // routines started by it that have not ended
  std::size_t typeHash_ = 0;        // of its exact type, for fast lookups by type
  // The per-frame hooks a component type overrides. The host keeps one list
  // of components per hook and walks only that list, so a component whose
  // type leaves a hook alone is never visited for it.
  enum HookBits : std::uint8_t {
    kPhysicsStepHook = 1,
    kFrameHook = 2,
    kLateFrameHook = 4,
  };
  // Worked out at compile time: `&T::onFrame` names Component's own hook
  // unless T or a class between overrides it. An override declared
  // protected or private cannot be named from here, which also tells it is
  // there.
  template <typename T>
  static constexpr std::uint8_t hooksOf();

  std::uint8_t hooks_ = 0;           // HookBits of its concrete type
  std::uint8_t hookListed_ = 0;      // HookBits of the host's lists that hold it
  std::uint64_t creationOrder_ = 0;  // place in the host's creation order
  // Makes a copy of the concrete component when its object is instantiated;
  // null for a component type that cannot be copied.
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  Cloner cloner_ = nullptr;
};

template <typename T>
constexpr std::uint8_t Component::hooksOf() {
  static_assert(std::is_base_of_v<Component, T>, "hooksOf<T> needs a Component type");
  std::uint8_t hooks = 0;
  if constexpr (!requires { &T::onPhysicsStep; }) {
    hooks |= kPhysicsStepHook;
  } else if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) {
    hooks |= kPhysicsStepHook;
  }
  if constexpr (!requires { &T::onFrame; }) {
    hooks |= kFrameHook;
  } else if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) {
    hooks |= kFrameHook;
  }
  if constexpr (!requires { &T::onLateFrame; }) {
    hooks |= kLateFrameHook;
  } else if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>) {
    hooks |= kLateFrameHook;
  }
  return hooks;
}

template <typename T>
Ref<T> Component::getComponent() const {
  // The hash is worked out once per type; it spares comparing type names.
  static const std::size_t typeHash = typeid(T).hash_code();
  return Ref<T>(static_cast<T*>(findOnObject(typeid(T), typeHash)));
}

}  // namespace engine
