/*
 * Converts values to text, and fills or cleans strings in one left-to-right pass over the input.
 * The header's formatText turns its arguments into text first, so fillPlaceholders handles only
 * strings and has to parse a number back when a zero pattern asks for one. Malformed input is
 * copied through rather than reported.
 */
#include "platform/engine/TextFormat.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string toText(bool value) {
  return value ? "True" : "False";
}
std::string toText(const char* value) {
  // Null becomes empty text, because a std::string must not be built from a null pointer.
  return value ? std::string(value) : std::string();
}
std::string toText(std::string_view value) {
  return std::string(value);
}
std::string toText(const std::string& value) {
  return value;
}
std::string toText(float value) {
  return fmt::format("{}", value);
}
std::string toText(double value) {
  return fmt::format("{}", value);
}

namespace {

// The whole text must read as a finite number: "12a", "inf" and empty text fail, and
// applyZeroPattern then returns them unpadded.
bool isNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// Applies a "0", "00" ... pattern: round to a whole number, pad with zeros.
std::string applyZeroPattern(const std::string& text, std::string_view pattern) {
  double number = 0.0;
  if (!isNumber(text, number)) return text;
  const long long whole = std::llround(number);
  const bool negative = whole < 0;
  std::string digits = std::to_string(negative ? -whole : whole);
  // Padding comes before the sign, so the width counts digits only: -2.5 under "00" rounds away
  // from zero to -3 and gives "-03".
  if (digits.size() < pattern.size()) digits.insert(0, pattern.size() - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

std::string fillPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    const std::size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) {
      // With no closing brace left, no later placeholder can be complete, so the rest is copied at
      // once.
      out.append(pattern.substr(i));
      break;
    }
    const std::string_view inside = pattern.substr(i + 1, close - i - 1);
    const std::size_t colon = inside.find(':');
    const std::string_view indexText = inside.substr(0, colon);
    const std::string_view zeros =
        colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
    // At most three digits are accepted, which keeps the index below 1000 and free of overflow.
    bool valid = !indexText.empty() && indexText.size() < 4;
    std::size_t index = 0;
    for (char d : indexText) {
      if (!std::isdigit(static_cast<unsigned char>(d))) {
        valid = false;
        break;
      }
      index = index * 10 + static_cast<std::size_t>(d - '0');
    }
    for (char s : zeros) valid = valid && s == '0';
    if (!valid || index >= args.size()) {
      out.append(pattern.substr(i, close - i + 1));
    } else if (zeros.empty()) {
      out.append(args[index]);
    } else {
      out.append(applyZeroPattern(args[index], zeros));
    }
    // Scanning resumes in the pattern, so braces inside an inserted argument are never expanded.
    i = close + 1;
  }
  return out;
}

std::string stripRichText(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kTags = {"color", "b",        "i",
                                                            "size",  "material", "quad"};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
        const std::string_view name = tag.substr(0, tag.find('='));
        bool known = false;
        for (std::string_view k : kTags) known = known || name == k;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // After an unknown tag just its '<' is copied, so a known tag starting inside it is still
    // found: "<<b>" gives "<".
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

}  // namespace engine
