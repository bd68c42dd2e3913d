/*
 * Resolves a class name in the current VM once, then passes static reads, static calls and
 * construction on to that VM. Each such use first goes through definition(), which refuses a
 * released handle. The VM is told of each handle opened and released, and the moves keep those
 * reports paired.
 */
#include "platform/java/JavaClassRef.h"

#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaVm.h"

namespace java {

JavaClassRef::JavaClassRef(std::string_view className) : name_(className), vm_(JavaVm::current()) {
  vm_->noteLookup();
  class_ = vm_->findClass(className);
  // Thrown before the handle is reported as opened: the destructor does not run after a throwing
  // constructor, so no release would follow.
  if (!class_) throw JavaError("java.lang.ClassNotFoundException: " + name_);
  vm_->noteHandleOpened();
}

JavaClassRef::~JavaClassRef() {
  release();
}

// The moved-from handle is left with a null class_, so its destructor reports no release.
JavaClassRef::JavaClassRef(JavaClassRef&& other) noexcept
    : name_(std::move(other.name_)),
      vm_(std::move(other.vm_)),
      class_(std::move(other.class_)),
      released_(other.released_) {}

JavaClassRef& JavaClassRef::operator=(JavaClassRef&& other) noexcept {
  if (this != &other) {
    // The class held so far needs its own release report before it is overwritten.
    release();
    name_ = std::move(other.name_);
    vm_ = std::move(other.vm_);
    class_ = std::move(other.class_);
    released_ = other.released_;
  }
  return *this;
}

void JavaClassRef::release() {
  if (class_ && !released_) {
    released_ = true;
    vm_->noteHandleReleased();
  }
}

const JavaClass& JavaClassRef::definition(std::string_view member) const {
  if (released_ || !class_) {
    throw JavaError("java.lang.IllegalStateException: " + name_ + "." + std::string(member) +
                    " used through a released handle");
  }
  return *class_;
}

JavaValue JavaClassRef::getStaticValue(std::string_view field) {
  return vm_->readStatic(definition(field), field);
}

JavaValue JavaClassRef::invokeStatic(std::string_view method, const JavaArgs& args) {
  return vm_->callStatic(definition(method), method, args);
}

JavaObjectRef JavaClassRef::construct(const JavaArgs& args) {
  // "<init>" only names the member in definition()'s error message.
  return JavaObjectRef(JavaValue(vm_->construct(definition("<init>"), args)), name_);
}

}  // namespace java
