// An object living on the simulated Java side: an instance of a registered
// class with its own field values. The game reaches it only through a
// `JavaObjectRef`; Java-side code (the simulated SDKs) holds it directly.
// Field access is safe from any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaValue.h"

namespace java {

class JavaObject {
 public:
  // Every declared field of `definition` (and of its superclasses, given by
  // the VM) starts at its initial value.
  JavaObject(std::shared_ptr<const JavaClass> definition,
             std::map<std::string, JavaValue, std::less<>> fields);

  const JavaClass& definition() const { return *definition_; }
  const std::string& className() const { return definition_->name(); }

  // Raw field access for Java-side code: no type check; an unknown name
  // raises `JavaError`.
  JavaValue field(std::string_view name) const;
  void setField(std::string_view name, JavaValue value);
  bool hasField(std::string_view name) const;

 private:
  std::shared_ptr<const JavaClass> definition_;
  mutable std::mutex mutex_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

}  // namespace java
