// Readable names of C++ types for error messages and text forms: the
// demangled class name without its namespaces ("GameManager", not
// "game::GameManager"). Results are cached; main thread or any thread.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

const std::string& typeName(const std::type_info& type);

template <typename T>
const std::string& typeName() {
  return typeName(typeid(T));
}

}  // namespace engine
