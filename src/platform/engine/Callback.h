// A callback with an identity: a function together with a key {owner, tag}.
// Two callbacks are equal exactly when their keys are equal, so whoever added
// a callback to a list can remove exactly that entry again with an equal value:
//   Callback<>::bind<&Menu::Refresh>(this)   key {this, Menu::Refresh}
//   Callback<>::of<&freeFunction>()          key {nullptr, freeFunction}
//   Callback<>(owner, "name", lambda)        key {owner, interned "name"}
// A callback bound to an engine object checks, when called, that the object
// still exists and throws `MissingReferenceError` if it does not: a list that
// outlives a subscriber never calls into freed memory.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

struct CallbackKey {
  const void* owner = nullptr;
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
      : key_{owner, detail::internTag(name)}, function_(std::move(function)) {}

  // A member function of an engine object (a component, usually).
  template <auto Method, typename T>
  requires std::is_base_of_v<Object, T>
  static Callback bind(T* target) {
    Ref<T> ref(target);
    return Callback(CallbackKey{target, &detail::functionTag<Method>},
                    [ref](Args... args) { (ref.get().*Method)(args...); });
  }

  // A member function of a plain object; the caller keeps it alive.
  template <auto Method, typename T>
  requires(!std::is_base_of_v<Object, T>) static Callback bind(T* target) {
    return Callback(CallbackKey{target, &detail::functionTag<Method>},
                    [target](Args... args) { (target->*Method)(args...); });
  }

  template <auto FreeFunction>
  static Callback of() {
    return Callback(CallbackKey{nullptr, &detail::functionTag<FreeFunction>},
                    [](Args... args) { FreeFunction(args...); });
  }

  void operator()(Args... args) const {
    if (function_) function_(args...);
  }

  const CallbackKey& key() const { return key_; }
  friend bool operator==(const Callback& a, const Callback& b) { return a.key_ == b.key_; }

 private:
  Callback(CallbackKey key, Function function) : key_(key), function_(std::move(function)) {}

  CallbackKey key_;
  Function function_;
};

}  // namespace engine
