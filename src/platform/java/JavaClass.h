// The definition of one class or interface of the simulated Java side: its
// fully qualified name, superclass, static fields, constructors, methods and
// public fields. The Java side builds its classes with the chained `add...`
// calls and registers them in the `JavaVm`; the game never sees a definition,
// only handles (`JavaClassRef`, `JavaObjectRef`).
//
// Methods are found by name and argument count (Java overloads of the same
// count are not needed here). An interface declares its methods without
// bodies; game-side proxies supply them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/JavaType.h"
#include "platform/java/JavaValue.h"

namespace java {

class JavaObject;

class JavaClass {
 public:
  using StaticBody = std::function<JavaValue(const JavaArgs&)>;
  using MethodBody = std::function<JavaValue(JavaObject& self, const JavaArgs&)>;
  using ConstructorBody = std::function<void(JavaObject& self, const JavaArgs&)>;
  using StaticGetter = std::function<JavaValue()>;

  struct Method {
    std::string name;
    std::vector<JavaType> parameters;
    JavaType result = JavaType::voidType();
    bool isStatic = false;
    StaticBody staticBody;  // static methods
    MethodBody body;        // instance methods; empty for interface methods
  };
  struct Field {
    std::string name;
    JavaType type = JavaType::object();
    JavaValue initial;
  };
  struct StaticField {
    std::string name;
    JavaType type = JavaType::object();
    StaticGetter read;
  };
  struct Constructor {
    std::vector<JavaType> parameters;
    ConstructorBody body;  // may be empty: the fields keep their initial values
  };

  explicit JavaClass(std::string name, std::string superclass = "java.lang.Object");
  static JavaClass interface(std::string name);

  JavaClass& addStaticField(std::string name, JavaType type, StaticGetter read);
  JavaClass& addStaticConstant(std::string name, JavaType type, JavaValue value);
  JavaClass& addStaticMethod(std::string name, std::vector<JavaType> parameters, JavaType result,
                             StaticBody body);
  JavaClass& addMethod(std::string name, std::vector<JavaType> parameters, JavaType result,
                       MethodBody body);
  // An interface's method: no body.
  JavaClass& declareMethod(std::string name, std::vector<JavaType> parameters,
                           JavaType result = JavaType::voidType());
  JavaClass& addField(std::string name, JavaType type, JavaValue initial);
  JavaClass& addConstructor(std::vector<JavaType> parameters, ConstructorBody body = {});

  const std::string& name() const { return name_; }
  const std::string& superclass() const { return superclass_; }
  bool isInterface() const { return isInterface_; }

  // Lookups on this class alone (the VM walks the superclasses).
  const Method* method(std::string_view name, std::size_t arguments, bool isStatic) const;
  bool hasMethodNamed(std::string_view name, bool isStatic) const;
  const StaticField* staticField(std::string_view name) const;
  const Field* field(std::string_view name) const;
  const std::vector<Field>& fields() const { return fields_; }
  const Constructor* constructor(std::size_t arguments) const;

 private:
  std::string name_;
  std::string superclass_;
  bool isInterface_ = false;
  std::vector<Method> methods_;
  std::vector<Field> fields_;
  std::vector<StaticField> staticFields_;
  std::vector<Constructor> constructors_;
};

}  // namespace java
