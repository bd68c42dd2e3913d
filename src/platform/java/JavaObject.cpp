/*
 * Holds one object's field values in a map behind a mutex. The set of names is fixed at
 * construction: reads and writes of other names throw.
 */
#include "platform/java/JavaObject.h"

#include "platform/java/JavaError.h"

namespace java {

JavaObject::JavaObject(std::shared_ptr<const JavaClass> definition,
                       std::map<std::string, JavaValue, std::less<>> fields)
    : definition_(std::move(definition)), fields_(std::move(fields)) {}

JavaValue JavaObject::field(std::string_view name) const {
  // The lock lasts until the result has been copied, so the caller's value is unaffected by later
  // writes. className() in the error path takes no lock and cannot deadlock here.
  std::lock_guard lock(mutex_);
  const auto it = fields_.find(name);
  if (it == fields_.end()) {
    throw JavaError("java.lang.NoSuchFieldError: no field \"" + std::string(name) + "\" in " +
                    className());
  }
  return it->second;
}

void JavaObject::setField(std::string_view name, JavaValue value) {
  std::lock_guard lock(mutex_);
  const auto it = fields_.find(name);
  // A write never adds a field, so a misspelt name raises an error.
  if (it == fields_.end()) {
    throw JavaError("java.lang.NoSuchFieldError: no field \"" + std::string(name) + "\" in " +
                    className());
  }
  it->second = std::move(value);
}

bool JavaObject::hasField(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return fields_.find(name) != fields_.end();
}

}  // namespace java
