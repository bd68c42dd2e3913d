/*
 * Builds each type's short name on first request and keeps it in a map shared by all callers, with
 * one mutex held across lookup and insertion.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <typeindex>

namespace engine {

namespace {

// Drops the namespaces of the outermost name, keeping template arguments whole:
// "game::SingletonBehaviour<game::Locator>" becomes "SingletonBehaviour<game::Locator>".
std::string withoutNamespaces(const std::string& full) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // Brackets hide their contents, so "(anonymous namespace)::Foo" gives "Foo".
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace

const std::string& typeName(const std::type_info& type) {
  static std::mutex mutex;
  static std::map<std::type_index, std::string> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw type name is used instead.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Map entries stay in place and are never erased, so the returned reference remains valid after
  // the lock is released.
  return cache.emplace(type, withoutNamespaces(name)).first->second;
}

}  // namespace engine
