// A callback with an identity: a function together with a key {owner, tag}.
// Two callbacks are equal exactly when their keys are equal, so whoever added
// a callback to a list can remove exactly that entry again with an equal value:
//   Callback<>::bind<&Menu::Refresh>(this)   key {this, Menu::Refresh}
//   Callback<>::of<&freeFunction>()          key {nullptr, freeFunction}
//   Callback<>(owner, "name", lambda)        key {owner, interned "name"}
// An engine object owner is keyed by its `ObjectId`, not its address: the
// host reuses a destroyed object's memory for later objects, and removing a
// dead subscriber's callback must never take out the entry of the newer
// object that now lives at the same address. Any other owner is keyed by its
// address, and must take its entries out before it is freed.
// A callback bound to an engine object checks, when called, that the object
// still exists and throws `MissingReferenceError` if it does not: a list that
// outlives a subscriber never calls into freed memory.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/ObjectId.h"
#include "platform/engine/Ref.h"

namespace engine {

struct CallbackKey {
  ObjectId object;              // an engine object owner
  const void* owner = nullptr;  // any other owner (unset for an engine object)
  const void* tag = nullptr;
  friend bool operator==(const CallbackKey&, const CallbackKey&) = default;
};

namespace detail {
// A unique address per member or free function given as a template argument.
template <auto Function>
inline constexpr char functionTag = 0;
// A stable address per distinct name.
const void* internTag(std::string_view name);
}  // namespace detail

template <typename... Args>
class Callback {
 public:
  using Function = std::function<void(Args...)>;

  Callback() = default;
  Callback(const void* owner, std::string_view name, Function function)
      : key_{ObjectId(), owner, detail::internTag(name)}, function_(std::move(function)) {}
  template <typename T>
  requires std::is_base_of_v<Object, T> Callback(const T* owner, std::string_view name,
                                                 Function function)
      : key_{idOf(owner), nullptr, detail::internTag(name)}, function_(std::move(function)) {}

  // A member function of an engine object (a component, usually).
  template <auto Method, typename T>
  requires std::is_base_of_v<Object, T>
  static Callback bind(T* target) {
    Ref<T> ref(target);
    return Callback(CallbackKey{idOf(target), nullptr, &detail::functionTag<Method>},
                    [ref](Args... args) { (ref.get().*Method)(args...); });
  }

  // A member function of a plain object; the caller keeps it alive.
  template <auto Method, typename T>
  requires(!std::is_base_of_v<Object, T>) static Callback bind(T* target) {
    return Callback(CallbackKey{ObjectId(), target, &detail::functionTag<Method>},
                    [target](Args... args) { (target->*Method)(args...); });
  }

  template <auto FreeFunction>
  static Callback of() {
    return Callback(CallbackKey{ObjectId(), nullptr, &detail::functionTag<FreeFunction>},
                    [](Args... args) { FreeFunction(args...); });
  }

  void operator()(Args... args) const {
    if (function_) function_(args...);
  }

  const CallbackKey& key() const { return key_; }
  friend bool operator==(const Callback& a, const Callback& b) { return a.key_ == b.key_; }

 private:
  Callback(CallbackKey key, Function function) : key_(key), function_(std::move(function)) {}
  static ObjectId idOf(const Object* owner) noexcept { return owner ? owner->id() : ObjectId(); }

  CallbackKey key_;
  Function function_;
};

}  // namespace engine
