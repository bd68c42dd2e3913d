// The game's handle to one Java object (or to null): call its methods by
// name, read and write its public fields. Typed calls unbox the result and
// raise `JavaError` naming the class and method when the Java side answers
// with another kind:
//   bool done = sdk.call<bool>("isSetupDone");
//   JavaObjectRef dialog = sdk.call<JavaObjectRef>("getConsentDialog");
//   launcher.call("launchSetupForResult", {activity, JavaValue(), 123});
// A handle is released by `release()` or when it is destroyed; using a
// released or null handle raises `JavaError`. Move-only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/java/JavaValue.h"

namespace java {

class JavaObject;
class JavaVm;

class JavaObjectRef {
 public:
  JavaObjectRef() = default;  // null
  // A handle to what `value` holds: an object, or null (any other kind
  // raises `JavaError` naming `context`).
  JavaObjectRef(const JavaValue& value, std::string_view context);
  ~JavaObjectRef();
  JavaObjectRef(JavaObjectRef&& other) noexcept;
  JavaObjectRef& operator=(JavaObjectRef&& other) noexcept;
  JavaObjectRef(const JavaObjectRef&) = delete;
  JavaObjectRef& operator=(const JavaObjectRef&) = delete;

  bool isNull() const { return object_ == nullptr; }
  // The Java class name, or "null".
  std::string className() const;

  JavaValue invoke(std::string_view method, const JavaArgs& args = {});
  template <typename R = void>
  R call(std::string_view method, const JavaArgs& args = {});

  JavaValue get(std::string_view field);
  void set(std::string_view field, const JavaValue& value);

  void release();
  // The object as an argument for another call (null for a null handle).
  operator JavaValue() const;

 private:
  JavaObject& target(std::string_view member) const;
  std::string where(std::string_view member) const;

  std::shared_ptr<JavaVm> vm_;
  std::shared_ptr<JavaObject> object_;
  bool released_ = false;
};

namespace detail {
template <typename R>
R unbox(JavaValue value, std::string_view context) {
  if constexpr (std::is_same_v<R, bool>) {
    return value.asBoolean(context);
  } else if constexpr (std::is_same_v<R, std::int32_t>) {
    return value.asInt(context);
  } else if constexpr (std::is_same_v<R, std::string>) {
    return value.isNull() ? std::string() : value.asString(context);
  } else if constexpr (std::is_same_v<R, JavaObjectRef>) {
    return JavaObjectRef(value, context);
  } else {
    static_assert(std::is_same_v<R, JavaValue>, "unboxes to bool, int, string, objects");
    return value;
  }
}
}  // namespace detail

template <typename R>
R JavaObjectRef::call(std::string_view method, const JavaArgs& args) {
  if constexpr (std::is_void_v<R>) {
    invoke(method, args);
  } else {
    return detail::unbox<R>(invoke(method, args), where(method));
  }
}

}  // namespace java
