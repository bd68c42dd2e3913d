/*
 * Decides whether a boxed value fits a declared type, and names the type as text. Object types
 * consult the VM for the class hierarchy; the other sorts need only the value.
 */
#include "platform/java/JavaType.h"

#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaVm.h"

namespace java {

bool JavaType::accepts(const JavaValue& value, const JavaVm& vm) const {
  switch (sort_) {
    case Sort::Void:
      return value.isNull();
    case Sort::Boolean:
      // Null is refused here and for int, as for Java primitives.
      return value.kind() == JavaKind::Boolean;
    case Sort::Int:
      return value.kind() == JavaKind::Int;
    case Sort::String:
      return value.isNull() || value.kind() == JavaKind::String;
    case Sort::Object:
      if (value.isNull()) return true;
      // The root type takes strings too, but not booleans or ints: they are not boxed into
      // objects.
      if (className_ == "java.lang.Object") {
        return value.kind() == JavaKind::Object || value.kind() == JavaKind::Proxy ||
               value.kind() == JavaKind::String;
      }
      if (value.kind() == JavaKind::Object) {
        return vm.isSubclass(value.asObject()->className(), className_);
      }
      // A proxy also fits an object type declared with exactly its interface's name.
      return value.kind() == JavaKind::Proxy && value.asProxy()->interfaceName() == className_;
    case Sort::Interface:
      // Only proxies match, by exact name: an object of a registered class is refused here.
      return value.isNull() ||
             (value.kind() == JavaKind::Proxy && value.asProxy()->interfaceName() == className_);
  }
  return false;
}

std::string JavaType::describe() const {
  switch (sort_) {
    case Sort::Void:
      return "void";
    case Sort::Boolean:
      return "boolean";
    case Sort::Int:
      return "int";
    case Sort::String:
      return "String";
    case Sort::Object:
    case Sort::Interface:
      return className_;
  }
  return "?";
}

}  // namespace java
