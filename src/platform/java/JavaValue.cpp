/*
 * Builds, unboxes and describes the values that cross the bridge. Each accessor compares kind()
 * with the one kind it serves and raises through wrongKind() otherwise, with no conversion between
 * kinds. kind() is the variant's index, so JavaKind and the variant's alternatives must stay in
 * the same order for the std::get calls here to match.
 */
#include "platform/java/JavaValue.h"

#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"

namespace java {

JavaValue::JavaValue(std::shared_ptr<JavaObject> object) {
  // A null pointer leaves the variant empty, so the value reports Null and not an Object holding
  // nothing; describe() relies on this when it dereferences.
  if (object) value_ = std::move(object);
}

JavaValue::JavaValue(std::shared_ptr<JavaProxy> proxy) {
  if (proxy) value_ = std::move(proxy);
}

// With context "Sdk.count", asInt() on the string "on" raises: java.lang.ClassCastException:
// Sdk.count: expected int, got "on".
void JavaValue::wrongKind(JavaKind wanted, std::string_view context) const {
  std::string message = "java.lang.ClassCastException: ";
  if (!context.empty()) message += std::string(context) + ": ";
  message += "expected " + std::string(engine::nameOf(wanted)) + ", got " + describe();
  throw JavaError(message);
}

bool JavaValue::asBoolean(std::string_view context) const {
  if (kind() != JavaKind::Boolean) wrongKind(JavaKind::Boolean, context);
  return std::get<bool>(value_);
}

std::int32_t JavaValue::asInt(std::string_view context) const {
  if (kind() != JavaKind::Int) wrongKind(JavaKind::Int, context);
  return std::get<std::int32_t>(value_);
}

// The reference points into this value and lasts no longer than it does. Null raises too;
// detail::unbox tests for it first and gives an empty string.
const std::string& JavaValue::asString(std::string_view context) const {
  if (kind() != JavaKind::String) wrongKind(JavaKind::String, context);
  return std::get<std::string>(value_);
}

const std::shared_ptr<JavaObject>& JavaValue::asObject(std::string_view context) const {
  if (kind() != JavaKind::Object) wrongKind(JavaKind::Object, context);
  return std::get<std::shared_ptr<JavaObject>>(value_);
}

const std::shared_ptr<JavaProxy>& JavaValue::asProxy(std::string_view context) const {
  if (kind() != JavaKind::Proxy) wrongKind(JavaKind::Proxy, context);
  return std::get<std::shared_ptr<JavaProxy>>(value_);
}

std::string JavaValue::describe() const {
  switch (kind()) {
    case JavaKind::Null:
      return "null";
    case JavaKind::Boolean:
      return std::get<bool>(value_) ? "true" : "false";
    case JavaKind::Int:
      return std::to_string(std::get<std::int32_t>(value_));
    case JavaKind::String:
      return "\"" + std::get<std::string>(value_) + "\"";
    case JavaKind::Object:
      return "<" + std::get<std::shared_ptr<JavaObject>>(value_)->className() + ">";
    case JavaKind::Proxy:
      return "<proxy of " + std::get<std::shared_ptr<JavaProxy>>(value_)->interfaceName() + ">";
  }
  return "?";
}

}  // namespace java
