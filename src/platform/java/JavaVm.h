// The simulated Java side of the app: a registry of Java classes by their
// fully qualified names, the objects made from them, and the checks a real
// bridge makes on every crossing (the class, field or method exists; the
// arguments and the result have the declared kinds).
//
// The Java side (the simulated SDKs) registers its classes with `define` and
// calls game-side proxies with `invokeProxy`. The game reaches the VM only
// through `JavaClassRef` and `JavaObjectRef`, whose crossings are written to
// the call journal ("Class.method(args)", "Class.FIELD", "new Class()",
// "Class.field = value"): tests and the scenario runner read exactly what the
// game asked of the Java side. The journal keeps the last 1024 lines.
//
// One VM is installed per game at a time (`install`, kept with the engine
// running on the calling thread); handles keep the VM they came from alive.
// Every member may be called from any thread, except `install`, `installed`
// and `current`: those on the game's main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaValue.h"

namespace java {

class JavaObject;
class JavaProxy;

class JavaVm {
 public:
  static constexpr std::size_t kJournalLines = 1024;

  JavaVm();
  ~JavaVm();
  JavaVm(const JavaVm&) = delete;
  JavaVm& operator=(const JavaVm&) = delete;

  // Registers a class; raises `JavaError` when the name is taken.
  void define(JavaClass definition);
  std::shared_ptr<const JavaClass> findClass(std::string_view name) const;
  // Whether `className` is `ancestor` or derives from it.
  bool isSubclass(std::string_view className, std::string_view ancestor) const;

  // Java-side services (not journaled).
  std::shared_ptr<JavaObject> newObject(std::string_view className, const JavaArgs& args = {});
  // Calls a method of a game-side proxy as Java code would: the proxy's
  // interface must declare it with these argument kinds.
  JavaValue invokeProxy(const std::shared_ptr<JavaProxy>& proxy, std::string_view method,
                        const JavaArgs& args = {}) const;

  // The game's crossings, made through the handles (journaled).
  JavaValue readStatic(const JavaClass& definition, std::string_view field);
  JavaValue callStatic(const JavaClass& definition, std::string_view method, const JavaArgs& args);
  std::shared_ptr<JavaObject> construct(const JavaClass& definition, const JavaArgs& args);
  JavaValue callMethod(JavaObject& object, std::string_view method, const JavaArgs& args);
  JavaValue readField(const JavaObject& object, std::string_view field);
  void writeField(JavaObject& object, std::string_view field, const JavaValue& value);

  // The call journal: the last lines, oldest first, and how many were written.
  std::vector<std::string> calls() const;
  std::uint64_t callCount() const;
  void clearCalls();

  // Handle bookkeeping: class lookups made and handles not yet released.
  void noteLookup();
  void noteHandleOpened();
  void noteHandleReleased();
  std::uint64_t classLookups() const;
  int openHandles() const;

  static void install(std::shared_ptr<JavaVm> vm);
  // The installed VM, or null.
  static std::shared_ptr<JavaVm> installed();
  // The installed VM; raises `JavaError` when there is none.
  static std::shared_ptr<JavaVm> current();

 private:
  const JavaClass::Method& resolveMethod(const JavaClass& definition, std::string_view method,
                                         std::size_t arguments, bool isStatic) const;
  void checkArguments(const std::vector<JavaType>& parameters, const JavaArgs& args,
                      std::string_view where) const;
  void checkResult(const JavaType& result, const JavaValue& value, std::string_view where) const;
  const JavaClass::Field* resolveField(const JavaClass& definition, std::string_view field) const;
  void record(std::string line);
  static std::string argumentList(const JavaArgs& args);

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const JavaClass>, std::less<>> classes_;
  std::deque<std::string> journal_;
  std::uint64_t journalCount_ = 0;
  std::uint64_t lookups_ = 0;
  int openHandles_ = 0;
};

}  // namespace java
