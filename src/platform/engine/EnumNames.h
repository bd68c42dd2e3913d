// The names of an enumeration's values, written once, next to the
// enumeration, as a table:
//
//   enum class Fruit { Apple, Pear };
//   inline constexpr engine::EnumNames<Fruit, 2> kFruitNames = {{
//       {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}}};
//   constexpr const auto& NamesOf(Fruit) { return kFruitNames; }
//
// `nameOf` and `valueNamed` find the table through `NamesOf`, declared in
// the enumeration's own namespace (argument-dependent lookup), so every
// conversion between a value and its name reads the one table: the log's
// level words, the level file's member values, analytics event names.
// Pure functions; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
requires std::is_enum_v<E>
struct EnumName {
  E value;
  std::string_view name;
};

template <typename E, std::size_t N>
using EnumNames = std::array<EnumName<E>, N>;

// The table of `E`'s names, in its declared order.
template <typename E>
requires std::is_enum_v<E>
constexpr const auto& namesOf() {
  return NamesOf(E{});
}

// The value's name, or an empty text for a value the table does not list.
template <typename E>
requires std::is_enum_v<E>
constexpr std::string_view nameOf(E value) {
  for (const EnumName<E>& entry : namesOf<E>()) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The value named `name` exactly (case included), if any.
template <typename E>
requires std::is_enum_v<E>
constexpr std::optional<E> valueNamed(std::string_view name) {
  for (const EnumName<E>& entry : namesOf<E>()) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace engine
