/*
 * Wraps a Java object, or null, and forwards calls and field access to the VM. Each of these goes
 * through target() first, which proves that the handle is live and thereby that vm_ is set.
 * Non-null handles report their opening and one release to the VM; null handles report neither.
 */
#include "platform/java/JavaObjectRef.h"

#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaVm.h"

namespace java {

JavaObjectRef::JavaObjectRef(const JavaValue& value, std::string_view context) {
  // A null handle keeps vm_ empty as well.
  if (value.isNull()) return;
  object_ = value.asObject(context);
  vm_ = JavaVm::current();
  vm_->noteHandleOpened();
}

JavaObjectRef::~JavaObjectRef() {
  release();
}

JavaObjectRef::JavaObjectRef(JavaObjectRef&& other) noexcept
    : vm_(std::move(other.vm_)), object_(std::move(other.object_)), released_(other.released_) {
  // Leaves the source a plain null handle, so using it raises the null error, not the released
  // one.
  other.released_ = false;
}

JavaObjectRef& JavaObjectRef::operator=(JavaObjectRef&& other) noexcept {
  if (this != &other) {
    release();
    vm_ = std::move(other.vm_);
    object_ = std::move(other.object_);
    released_ = other.released_;
    other.released_ = false;
  }
  return *this;
}

std::string JavaObjectRef::className() const {
  return object_ ? object_->className() : std::string("null");
}

// Safe to repeat: the flag lets only the first call report. The object is kept, so className() and
// error messages can still name its class after the release.
void JavaObjectRef::release() {
  if (object_ && !released_) {
    released_ = true;
    vm_->noteHandleReleased();
  }
}

std::string JavaObjectRef::where(std::string_view member) const {
  return className() + "." + std::string(member);
}

JavaObject& JavaObjectRef::target(std::string_view member) const {
  // A handle made from null never becomes released, so even after release() it fails the null
  // check below.
  if (released_) {
    throw JavaError("java.lang.IllegalStateException: " + where(member) +
                    " called on a released handle");
  }
  if (!object_) {
    throw JavaError("java.lang.NullPointerException: " + std::string(member) +
                    " called on a null object");
  }
  return *object_;
}

JavaValue JavaObjectRef::invoke(std::string_view method, const JavaArgs& args) {
  JavaObject& object = target(method);
  return vm_->callMethod(object, method, args);
}

JavaValue JavaObjectRef::get(std::string_view field) {
  const JavaObject& object = target(field);
  return vm_->readField(object, field);
}

void JavaObjectRef::set(std::string_view field, const JavaValue& value) {
  JavaObject& object = target(field);
  vm_->writeField(object, field, value);
}

JavaObjectRef::operator JavaValue() const {
  if (released_) {
    throw JavaError("java.lang.IllegalStateException: a released handle of " + className() +
                    " passed as an argument");
  }
  // A null object_ gives a null value, so a null handle may be passed as an argument although it
  // cannot be called.
  return JavaValue(object_);
}

}  // namespace java
