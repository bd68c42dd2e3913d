/*
 * Runs method calls, field accesses and constructions against a registry of class definitions. A
 * static or instance call finds its method by walking from the given class up its superclasses,
 * checks the arguments, writes a journal line, runs the body and checks what came back. mutex_
 * guards the registry, the journal and the counters, and is held only for the short steps that
 * touch them, so a body can call back into the VM while it runs. Classes have to be defined before
 * they are looked up, and a VM installed before current() can return it.
 */
#include "platform/java/JavaVm.h"

#include "platform/engine/WorldLocal.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"

namespace java {

namespace {

// The game's Java side (one per engine).
std::shared_ptr<JavaVm>& installedVm() {
  // The static holds only a slot number; the pointer lives in the running engine's WorldState,
  // starts null and goes with that engine. On a thread with no engine this raises
  // std::logic_error.
  static engine::WorldLocal<std::shared_ptr<JavaVm>> vm;
  return vm.get();
}

// Class chains deeper than this mean a loop in the definitions.
constexpr std::size_t kMaxDepth = 64;

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

JavaVm::JavaVm() = default;
JavaVm::~JavaVm() = default;

void JavaVm::define(JavaClass definition) {
  std::lock_guard lock(mutex_);
  // Copied, because name() refers into the definition, which is moved from below.
  const std::string name = definition.name();
  // Refusing a second definition keeps the pointers already handed out by findClass() in step with
  // the registry.
  if (classes_.count(name) != 0) throw JavaError("Java class defined twice: " + name);
  classes_.emplace(name, std::make_shared<const JavaClass>(std::move(definition)));
}

std::shared_ptr<const JavaClass> JavaVm::findClass(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto it = classes_.find(name);
  // The caller shares ownership, so it can use the definition after the lock is gone. An unknown
  // name gives null, and the caller decides whether that is an error.
  return it == classes_.end() ? nullptr : it->second;
}

bool JavaVm::isSubclass(std::string_view className, std::string_view ancestor) const {
  // Answered without a lookup, so it holds for interfaces and undefined names too.
  if (ancestor == "java.lang.Object") return true;
  std::string current(className);
  // If Child extends Parent and Parent extends Base, asking for Base succeeds on the third step.
  // Each name is compared before it is looked up, so a class counts as its own subclass. A looping
  // chain ends with false after 64 names.
  for (std::size_t steps = 0; !current.empty() && steps < kMaxDepth; ++steps) {
    if (current == ancestor) return true;
    const auto definition = findClass(current);
    if (!definition) return false;
    current = definition->superclass();
  }
  return false;
}

// The nearest class wins, which is how a subclass overrides a method. A same-named method with
// another argument count does not stop the walk: if the subclass takes one argument and its parent
// two, a call with two reaches the parent's. `named` only picks the error message.
const JavaClass::Method& JavaVm::resolveMethod(const JavaClass& definition, std::string_view method,
                                               std::size_t arguments, bool isStatic) const {
  bool named = false;
  for (const JavaClass* c = &definition; c != nullptr;) {
    if (const JavaClass::Method* found = c->method(method, arguments, isStatic)) return *found;
    named = named || c->hasMethodNamed(method, isStatic);
    // A superclass that is not registered ends the walk, as java.lang.Object does when nobody
    // defines it. The raw pointer outlives `super` because the registry still owns the definition.
    const auto super = c->superclass().empty() ? nullptr : findClass(c->superclass());
    c = super.get();
  }
  const std::string kind = isStatic ? "static method " : "method ";
  if (named) {
    throw JavaError("java.lang.NoSuchMethodError: no " + kind + quoted(method) + " taking " +
                    std::to_string(arguments) + " argument(s) in " + definition.name());
  }
  throw JavaError("java.lang.NoSuchMethodError: no " + kind + quoted(method) + " in " +
                  definition.name());
}

// Returns null when nothing is found, unlike resolveMethod(), so the callers raise the error
// themselves.
const JavaClass::Field* JavaVm::resolveField(const JavaClass& definition,
                                             std::string_view field) const {
  for (const JavaClass* c = &definition; c != nullptr;) {
    if (const JavaClass::Field* found = c->field(field)) return found;
    const auto super = c->superclass().empty() ? nullptr : findClass(c->superclass());
    c = super.get();
  }
  return nullptr;
}

// args must be at least as long as parameters, since it is indexed without a check; callers ensure
// this by first looking the member up by args.size().
void JavaVm::checkArguments(const std::vector<JavaType>& parameters, const JavaArgs& args,
                            std::string_view where) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (!parameters[i].accepts(args[i], *this)) {
      throw JavaError("java.lang.IllegalArgumentException: argument " + std::to_string(i + 1) +
                      " of " + std::string(where) + " must be " + parameters[i].describe() +
                      ", not " + args[i].describe());
    }
  }
}

void JavaVm::checkResult(const JavaType& result, const JavaValue& value,
                         std::string_view where) const {
  if (!result.accepts(value, *this)) {
    throw JavaError("java.lang.ClassCastException: " + std::string(where) + " returned " +
                    value.describe() + " where " + result.describe() + " was declared");
  }
}

std::shared_ptr<JavaObject> JavaVm::newObject(std::string_view className, const JavaArgs& args) {
  const auto definition = findClass(className);
  if (!definition) {
    throw JavaError("java.lang.ClassNotFoundException: " + std::string(className));
  }
  if (definition->isInterface()) {
    throw JavaError("java.lang.InstantiationException: " + std::string(className) +
                    " is an interface");
  }
  const JavaClass::Constructor* constructor = definition->constructor(args.size());
  if (constructor == nullptr) {
    throw JavaError("java.lang.NoSuchMethodError: no constructor taking " +
                    std::to_string(args.size()) + " argument(s) in " + std::string(className));
  }
  checkArguments(constructor->parameters, args, "new " + std::string(className));

  // Fields of the superclasses first, then the class's own, which win.
  std::vector<std::shared_ptr<const JavaClass>> chain;
  for (auto c = definition; c != nullptr && chain.size() < kMaxDepth;
       c = c->superclass().empty() ? nullptr : findClass(c->superclass())) {
    chain.push_back(c);
  }
  std::map<std::string, JavaValue, std::less<>> fields;
  // The chain runs from the class upwards, so it is read backwards: if the parent starts `state`
  // at 1 and the class starts it at 2, the object gets 2.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const JavaClass::Field& field : (*it)->fields()) fields[field.name] = field.initial;
  }
  auto object = std::make_shared<JavaObject>(definition, std::move(fields));
  // Only the class's own constructor body runs; superclasses contribute just their initial field
  // values. The fields are in place by now, so the body can read and set them.
  if (constructor->body) constructor->body(*object, args);
  return object;
}

JavaValue JavaVm::invokeProxy(const std::shared_ptr<JavaProxy>& proxy, std::string_view method,
                              const JavaArgs& args) const {
  if (!proxy)
    throw JavaError("java.lang.NullPointerException: calling " + quoted(method) +
                    " on a null proxy");
  const auto definition = findClass(proxy->interfaceName());
  if (!definition || !definition->isInterface()) {
    throw JavaError("java.lang.ClassNotFoundException: interface " + proxy->interfaceName());
  }
  const JavaClass::Method& declared = resolveMethod(*definition, method, args.size(), false);
  const std::string where = proxy->interfaceName() + "." + std::string(method);
  checkArguments(declared.parameters, args, where);
  // Runs on the calling thread with no VM lock held. Calls in this direction leave no journal
  // line.
  JavaValue result = proxy->invoke(method, args);
  checkResult(declared.result, result, where);
  return result;
}

JavaValue JavaVm::readStatic(const JavaClass& definition, std::string_view field) {
  const JavaClass::StaticField* found = nullptr;
  for (const JavaClass* c = &definition; c != nullptr && found == nullptr;) {
    found = c->staticField(field);
    const auto super = c->superclass().empty() ? nullptr : findClass(c->superclass());
    // Keeps c when the field is found; the loop then ends on `found`.
    c = found ? c : super.get();
  }
  if (found == nullptr) {
    throw JavaError("java.lang.NoSuchFieldError: no static field " + quoted(field) + " in " +
                    definition.name());
  }
  // The line names the class that was asked, even when a superclass declares the field.
  record(definition.name() + "." + std::string(field));
  JavaValue value = found->read();
  checkResult(found->type, value, definition.name() + "." + std::string(field));
  return value;
}

JavaValue JavaVm::callStatic(const JavaClass& definition, std::string_view method,
                             const JavaArgs& args) {
  const JavaClass::Method& found = resolveMethod(definition, method, args.size(), true);
  const std::string where = definition.name() + "." + std::string(method);
  checkArguments(found.parameters, args, where);
  // Written after the checks and before the body: a call refused for its arguments leaves no line,
  // one whose body throws does, and calls made by the body are listed after it.
  record(where + argumentList(args));
  JavaValue result = found.staticBody(args);
  checkResult(found.result, result, where);
  return result;
}

std::shared_ptr<JavaObject> JavaVm::construct(const JavaClass& definition, const JavaArgs& args) {
  // Recorded before any check, so a construction that fails is in the journal as well. Calling
  // newObject() directly records nothing.
  record("new " + definition.name() + argumentList(args));
  return newObject(definition.name(), args);
}

JavaValue JavaVm::callMethod(JavaObject& object, std::string_view method, const JavaArgs& args) {
  const JavaClass& definition = object.definition();
  // The search starts at the object's own class, so an override is found whichever class the
  // caller had in mind.
  const JavaClass::Method& found = resolveMethod(definition, method, args.size(), false);
  // Methods added with declareMethod() have no body to run.
  if (!found.body) {
    throw JavaError("java.lang.AbstractMethodError: " + definition.name() + "." +
                    std::string(method) + " has no body");
  }
  const std::string where = definition.name() + "." + std::string(method);
  checkArguments(found.parameters, args, where);
  record(where + argumentList(args));
  JavaValue result = found.body(object, args);
  checkResult(found.result, result, where);
  return result;
}

JavaValue JavaVm::readField(const JavaObject& object, std::string_view field) {
  if (resolveField(object.definition(), field) == nullptr) {
    throw JavaError("java.lang.NoSuchFieldError: no field " + quoted(field) + " in " +
                    object.className());
  }
  record(object.className() + "." + std::string(field));
  return object.field(field);
}

void JavaVm::writeField(JavaObject& object, std::string_view field, const JavaValue& value) {
  const JavaClass::Field* declared = resolveField(object.definition(), field);
  if (declared == nullptr) {
    throw JavaError("java.lang.NoSuchFieldError: no field " + quoted(field) + " in " +
                    object.className());
  }
  // Checked before recording and storing, so a refused write changes neither the journal nor the
  // object. JavaObject::setField() itself checks no types.
  if (!declared->type.accepts(value, *this)) {
    throw JavaError("java.lang.IllegalArgumentException: field " + object.className() + "." +
                    std::string(field) + " is " + declared->type.describe() + ", not " +
                    value.describe());
  }
  record(object.className() + "." + std::string(field) + " = " + value.describe());
  object.setField(field, value);
}

std::string JavaVm::argumentList(const JavaArgs& args) {
  std::string text = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += args[i].describe();
  }
  return text + ")";
}

void JavaVm::record(std::string line) {
  std::lock_guard lock(mutex_);
  journal_.push_back(std::move(line));
  // One removal is enough, as each call adds a single line. The count below still includes the
  // dropped lines.
  if (journal_.size() > kJournalLines) journal_.pop_front();
  ++journalCount_;
}

std::vector<std::string> JavaVm::calls() const {
  std::lock_guard lock(mutex_);
  return {journal_.begin(), journal_.end()};
}

std::uint64_t JavaVm::callCount() const {
  std::lock_guard lock(mutex_);
  return journalCount_;
}

void JavaVm::clearCalls() {
  std::lock_guard lock(mutex_);
  // journalCount_ is left alone, so callCount() keeps rising across a clear.
  journal_.clear();
}

void JavaVm::noteLookup() {
  std::lock_guard lock(mutex_);
  ++lookups_;
}

void JavaVm::noteHandleOpened() {
  std::lock_guard lock(mutex_);
  ++openHandles_;
}

void JavaVm::noteHandleReleased() {
  std::lock_guard lock(mutex_);
  // Has to be matched one to one with noteHandleOpened() for openHandles() to come back to zero.
  --openHandles_;
}

std::uint64_t JavaVm::classLookups() const {
  std::lock_guard lock(mutex_);
  return lookups_;
}

int JavaVm::openHandles() const {
  std::lock_guard lock(mutex_);
  return openHandles_;
}

void JavaVm::install(std::shared_ptr<JavaVm> vm) {
  // Passing null uninstalls the Java side. A VM replaced here lives on while others still share
  // it.
  installedVm() = std::move(vm);
}

std::shared_ptr<JavaVm> JavaVm::installed() {
  return installedVm();
}

std::shared_ptr<JavaVm> JavaVm::current() {
  auto vm = installed();
  // For callers that cannot go on without a VM; installed() returns null in the same case.
  if (!vm) throw JavaError("no Java side in this host: the Java bridge is not installed");
  return vm;
}

}  // namespace java
