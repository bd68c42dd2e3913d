// Text forms of values and the "{0}", "{1}" placeholder filling used by the
// host log and by the game's labels.
//
// Text forms follow the host's conventions: booleans are "True"/"False",
// integers plain decimal, floating-point numbers in their shortest exact form
// ("1.5", "60", "0.1"). Objects of the host get their text form from an
// overload of `toText` next to their class (found by argument-dependent lookup).
//
// `formatText` fills "{n}" with the text of argument n. A placeholder may carry
// a zero pattern, "{n:00}", which rounds a number to a whole value and pads it
// with leading zeros to the pattern's width ("{0:0}" of 75 is "75", "{1:00}" of
// 3 is "03"). Braces that do not form a placeholder are copied as they stand.
// Pure functions; any thread.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string toText(bool value);
std::string toText(const char* value);
std::string toText(std::string_view value);
std::string toText(const std::string& value);
std::string toText(float value);
std::string toText(double value);

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string toText(T value) {
  return std::to_string(value);
}

template <typename T>
requires std::is_enum_v<T> std::string toText(T value) {
  return std::to_string(static_cast<std::underlying_type_t<T>>(value));
}

// Fills the placeholders of `pattern` from already converted argument texts.
std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

template <typename... Args>
std::string formatText(std::string_view pattern, const Args&... args) {
  return fillPlaceholders(pattern, std::vector<std::string>{toText(args)...});
}

// Removes the host's rich-text markup ("<color=cyan>", "</color>", "<b>" ...)
// so that a console line reads plainly.
std::string stripRichText(std::string_view text);

}  // namespace engine
