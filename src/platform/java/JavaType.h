// The declared type of a parameter, result or field on the Java side, and
// which boxed values it accepts: a boolean or int only its own kind; a
// string, an object of a class (or any of its subclasses) or an interface
// also null; `java.lang.Object` any object or proxy.
#pragma once

#include <string>

#include "platform/java/JavaValue.h"

namespace java {

class JavaVm;

class JavaType {
 public:
  enum class Sort { Void, Boolean, Int, String, Object, Interface };

  static JavaType voidType() { return JavaType(Sort::Void, {}); }
  static JavaType boolean() { return JavaType(Sort::Boolean, {}); }
  static JavaType integer() { return JavaType(Sort::Int, {}); }
  static JavaType string() { return JavaType(Sort::String, {}); }
  static JavaType object(std::string className = "java.lang.Object") {
    return JavaType(Sort::Object, std::move(className));
  }
  static JavaType interface(std::string interfaceName) {
    return JavaType(Sort::Interface, std::move(interfaceName));
  }

  Sort sort() const { return sort_; }
  const std::string& className() const { return className_; }

  // Whether `value` may be passed where this type is declared.
  bool accepts(const JavaValue& value, const JavaVm& vm) const;
  // "boolean", "int", "String", the class or interface name, "void".
  std::string describe() const;

 private:
  JavaType(Sort sort, std::string className) : sort_(sort), className_(std::move(className)) {}

  Sort sort_;
  std::string className_;
};

}  // namespace java
