// One boxed value crossing the Java bridge: null, a boolean, a 32-bit int, a
// string, a Java object or a game-side proxy. Unboxing to another kind than
// the one held raises `JavaError`. Values are immutable and may be copied
// between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace java {

class JavaObject;
class JavaProxy;

enum class JavaKind { Null, Boolean, Int, String, Object, Proxy };

// Each kind's word in the bridge's error messages.
inline constexpr engine::EnumNames<JavaKind, 6> kJavaKindNames = {{
    {JavaKind::Null, "null"},
    {JavaKind::Boolean, "boolean"},
    {JavaKind::Int, "int"},
    {JavaKind::String, "string"},
    {JavaKind::Object, "object"},
    {JavaKind::Proxy, "proxy"},
}};
constexpr const auto& NamesOf(JavaKind) {
  return kJavaKindNames;
}

class JavaValue {
 public:
  JavaValue() = default;  // null
  JavaValue(bool value) : value_(value) {}
  JavaValue(std::int32_t value) : value_(value) {}
  JavaValue(std::string value) : value_(std::move(value)) {}
  JavaValue(const char* value) : value_(std::string(value)) {}
  JavaValue(std::shared_ptr<JavaObject> object);
  JavaValue(std::shared_ptr<JavaProxy> proxy);

  JavaKind kind() const { return static_cast<JavaKind>(value_.index()); }
  bool isNull() const { return kind() == JavaKind::Null; }

  // Each raises `JavaError` naming `context` when the value is of another kind.
  bool asBoolean(std::string_view context = {}) const;
  std::int32_t asInt(std::string_view context = {}) const;
  const std::string& asString(std::string_view context = {}) const;
  const std::shared_ptr<JavaObject>& asObject(std::string_view context = {}) const;
  const std::shared_ptr<JavaProxy>& asProxy(std::string_view context = {}) const;

  // The value as the call journal writes it: null, true, 123, "text",
  // <class name>, <proxy of interface name>.
  std::string describe() const;

 private:
  [[noreturn]] void wrongKind(JavaKind wanted, std::string_view context) const;

  std::variant<std::monostate, bool, std::int32_t, std::string, std::shared_ptr<JavaObject>,
               std::shared_ptr<JavaProxy>>
      value_;
};

using JavaArgs = std::vector<JavaValue>;

}  // namespace java
