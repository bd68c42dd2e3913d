// The game's handle to one Java class, looked up by its fully qualified
// name: read its static fields, call its static methods, construct objects.
//   JavaClassRef supervisor("ANRSupervisor");
//   supervisor.callStatic("create");
//   supervisor.release();
// A missing class raises `JavaError` at the lookup. Released by `release()`
// or when destroyed; using a released handle raises `JavaError`. Move-only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/java/JavaObjectRef.h"
#include "platform/java/JavaValue.h"

namespace java {

class JavaClass;
class JavaVm;

class JavaClassRef {
 public:
  explicit JavaClassRef(std::string_view className);
  ~JavaClassRef();
  JavaClassRef(JavaClassRef&& other) noexcept;
  JavaClassRef& operator=(JavaClassRef&& other) noexcept;
  JavaClassRef(const JavaClassRef&) = delete;
  JavaClassRef& operator=(const JavaClassRef&) = delete;

  const std::string& name() const { return name_; }

  JavaValue getStaticValue(std::string_view field);
  template <typename R>
  R getStatic(std::string_view field) {
    return detail::unbox<R>(getStaticValue(field), name_ + "." + std::string(field));
  }

  JavaValue invokeStatic(std::string_view method, const JavaArgs& args = {});
  template <typename R = void>
  R callStatic(std::string_view method, const JavaArgs& args = {}) {
    if constexpr (std::is_void_v<R>) {
      invokeStatic(method, args);
    } else {
      return detail::unbox<R>(invokeStatic(method, args), name_ + "." + std::string(method));
    }
  }

  JavaObjectRef construct(const JavaArgs& args = {});

  void release();

 private:
  const JavaClass& definition(std::string_view member) const;

  std::string name_;
  std::shared_ptr<JavaVm> vm_;
  std::shared_ptr<const JavaClass> class_;
  bool released_ = false;
};

}  // namespace java
