// `Ref<T>`: the one way game code holds on to a scene object or component.
//
// A Ref is set or empty. A set Ref whose target was destroyed reports absent
// (`exists()` false, `!ref` true) from the moment of destruction, even though
// other Refs to it remain. Using an empty or absent Ref (`->`, `*`, `get()`)
// throws `MissingReferenceError` naming the type. Two Refs are equal when
// they were set to the same object, destroyed or not: equality and hashing go
// by the target's `ObjectId`, never by its address, so a Ref to a destroyed
// object never equals a Ref to a newer object the host built in the same
// memory. Empty Refs are equal to each other.
//
// While the host copies a template hierarchy (instantiation), every Ref
// member copied along is re-pointed at the copy of its target when the target
// lies inside the copied hierarchy, so a copy refers to its own parts.
// Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>  // also declares std::hash, without all of <functional>
#include <string>
#include <type_traits>

#include "platform/engine/MissingReferenceError.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectId.h"
#include "platform/engine/TypeName.h"

namespace engine {

class RefBase;

// Records the Refs copied while a hierarchy is being instantiated.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  static CloneContext* active();

  virtual void refCopied(RefBase* ref) = 0;
  virtual void refDestroyed(RefBase* ref) = 0;

 protected:
  static void setActive(CloneContext* context);
};

class RefBase {
 public:
  bool exists() const noexcept { return object_ != nullptr && liveness_->alive; }
  bool isSet() const noexcept { return object_ != nullptr; }
  explicit operator bool() const noexcept { return exists(); }

  // Who this Ref was set to, alive or not; the empty id when it is empty.
  ObjectId identity() const noexcept { return liveness_ ? liveness_->id : ObjectId(); }

  // Whether this Ref was set to exactly `object` (not merely to an object
  // that used to live at the same address).
  bool refersTo(const Object& object) const noexcept {
    return liveness_ != nullptr && liveness_ == object.liveness();
  }

  // Points this Ref at another object (used by instantiation).
  void rebind(Object* object) {
    object_ = object;
    liveness_ = object ? object->liveness() : nullptr;
  }

 protected:
  RefBase() = default;
  explicit RefBase(Object* object)
      : object_(object), liveness_(object ? object->liveness() : nullptr) {}
  RefBase(const RefBase& other) : object_(other.object_), liveness_(other.liveness_) {
    if (CloneContext* context = CloneContext::active()) context->refCopied(this);
  }
  RefBase(RefBase&& other) noexcept
      : object_(other.object_), liveness_(std::move(other.liveness_)) {
    other.object_ = nullptr;
    if (CloneContext* context = CloneContext::active()) context->refCopied(this);
  }
  RefBase& operator=(const RefBase& other) = default;
  RefBase& operator=(RefBase&& other) noexcept {
    object_ = other.object_;
    liveness_ = std::move(other.liveness_);
    other.object_ = nullptr;
    return *this;
  }
  ~RefBase() {
    if (CloneContext* context = CloneContext::active()) context->refDestroyed(this);
  }

  Object* object_ = nullptr;
  std::shared_ptr<Liveness> liveness_;
};

template <typename T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                          // NOLINT: an empty Ref converts from nullptr
  Ref(T* target) : RefBase(toObject(target)) {}   // NOLINT
  Ref(T& target) : RefBase(toObject(&target)) {}  // NOLINT

  template <typename U>
  requires(std::derived_from<U, T> && !std::same_as<U, T>) Ref(const Ref<U>& other)
      : RefBase(other) {}  // NOLINT: upcast

  Ref(const Ref&) = default;
  Ref(Ref&&) noexcept = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(Ref&&) noexcept = default;

  T& get() const {
    if (object_ == nullptr) {
      throw MissingReferenceError(MissingReferenceError::Reason::Unassigned, typeName<T>());
    }
    if (!liveness_->alive) {
      throw MissingReferenceError(MissingReferenceError::Reason::Destroyed, typeName<T>());
    }
    return *static_cast<T*>(object_);
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }

  // The target when it exists, otherwise nullptr.
  T* tryGet() const noexcept { return exists() ? static_cast<T*>(object_) : nullptr; }

  // A view of the same target as another type; empty when the target is
  // absent or is not a U.
  template <typename U>
  Ref<U> as() const {
    if (!exists()) return {};
    return Ref<U>(dynamic_cast<U*>(static_cast<T*>(object_)));
  }

  friend bool operator==(const Ref& a, const Ref& b) noexcept {
    return a.identity() == b.identity();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a.exists(); }

 private:
  static Object* toObject(T* target) {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from engine::Object");
    return target;
  }
};

// The host's text form of a referenced object, or "null" when it is absent.
template <typename T>
std::string toText(const Ref<T>& ref) {
  return ref.exists() ? ref->textForm() : std::string("null");
}

}  // namespace engine

// Hashes a Ref by the identity of its target, so a Ref keyed in a set or map
// keeps its place after the target is destroyed and its memory reused.
template <typename T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
    return std::hash<engine::ObjectId>{}(ref.identity());
  }
};
