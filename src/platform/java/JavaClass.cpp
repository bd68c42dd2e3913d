/*
 * Builds one class definition by appending to four member lists and answers lookups on them by
 * linear search. The add calls return the definition itself, so they chain; the lookups return
 * pointers into the lists, or null when nothing matches. A further add call can move a list's
 * elements, so a definition should be complete before such pointers are held.
 */
#include "platform/java/JavaClass.h"

#include <stdexcept>

namespace java {

JavaClass::JavaClass(std::string name, std::string superclass)
    : name_(std::move(name)), superclass_(std::move(superclass)) {}

JavaClass JavaClass::interface(std::string name) {
  JavaClass definition(std::move(name), "");
  // An interface keeps an empty superclass name, where a class defaults to java.lang.Object.
  definition.isInterface_ = true;
  return definition;
}

JavaClass& JavaClass::addStaticField(std::string name, JavaType type, StaticGetter read) {
  staticFields_.push_back(StaticField{std::move(name), std::move(type), std::move(read)});
  return *this;
}

JavaClass& JavaClass::addStaticConstant(std::string name, JavaType type, JavaValue value) {
  // The getter holds its own copy of the value and returns it on each read, so a constant is
  // looked up and read like any other static field.
  return addStaticField(std::move(name), std::move(type), [value] { return value; });
}

JavaClass& JavaClass::addStaticMethod(std::string name, std::vector<JavaType> parameters,
                                      JavaType result, StaticBody body) {
  // The values follow the order of Method's members: `true` is isStatic and the closing `{}`
  // leaves the instance body empty.
  Method method{
      std::move(name), std::move(parameters), std::move(result), true, std::move(body), {}};
  methods_.push_back(std::move(method));
  return *this;
}

JavaClass& JavaClass::addMethod(std::string name, std::vector<JavaType> parameters, JavaType result,
                                MethodBody body) {
  Method method{std::move(name), std::move(parameters), std::move(result), false, {},
                std::move(body)};
  methods_.push_back(std::move(method));
  return *this;
}

JavaClass& JavaClass::declareMethod(std::string name, std::vector<JavaType> parameters,
                                    JavaType result) {
  // The `{}` becomes an empty MethodBody. Calling it would throw std::bad_function_call, so it
  // must be tested first.
  return addMethod(std::move(name), std::move(parameters), std::move(result), {});
}

JavaClass& JavaClass::addField(std::string name, JavaType type, JavaValue initial) {
  fields_.push_back(Field{std::move(name), std::move(type), std::move(initial)});
  return *this;
}

JavaClass& JavaClass::addConstructor(std::vector<JavaType> parameters, ConstructorBody body) {
  constructors_.push_back(Constructor{std::move(parameters), std::move(body)});
  return *this;
}

// Parameter types play no part: of two methods with the same name, count and staticness, the one
// added first is found.
const JavaClass::Method* JavaClass::method(std::string_view name, std::size_t arguments,
                                           bool isStatic) const {
  for (const Method& m : methods_) {
    if (m.name == name && m.isStatic == isStatic && m.parameters.size() == arguments) return &m;
  }
  return nullptr;
}

// Ignores the argument count, which tells a wrong count from an unknown name: with only a
// two-argument instance `show`, method("show", 1, false) is null but this returns true.
bool JavaClass::hasMethodNamed(std::string_view name, bool isStatic) const {
  for (const Method& m : methods_) {
    if (m.name == name && m.isStatic == isStatic) return true;
  }
  return false;
}

const JavaClass::StaticField* JavaClass::staticField(std::string_view name) const {
  for (const StaticField& f : staticFields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const JavaClass::Field* JavaClass::field(std::string_view name) const {
  for (const Field& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// No default constructor is implied: a class with none added gives null even for zero arguments.
const JavaClass::Constructor* JavaClass::constructor(std::size_t arguments) const {
  for (const Constructor& c : constructors_) {
    if (c.parameters.size() == arguments) return &c;
  }
  return nullptr;
}

}  // namespace java
