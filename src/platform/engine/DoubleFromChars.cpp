#include "platform/engine/DoubleFromChars.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <system_error>

namespace engine {

namespace {

bool IsDigit(char c, bool hex) {
  if (c >= '0' && c <= '9') return true;
  return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when [at, last) starts with `word`, in any case.
bool StartsWithWord(const char* at, const char* last, const char* word) {
  for (; *word != '\0'; ++at, ++word) {
    if (at == last || Lower(*at) != *word) return false;
  }
  return true;
}

// Past "inf", "infinity" or "nan" (with its optional "(chars)") at `at`; null
// when none is there.
const char* PastSpecialValue(const char* at, const char* last) {
  if (StartsWithWord(at, last, "infinity")) return at + 8;
  if (StartsWithWord(at, last, "inf")) return at + 3;
  if (!StartsWithWord(at, last, "nan")) return nullptr;
  const char* end = at + 3;
  if (end == last || *end != '(') return end;
  for (const char* c = end + 1; c != last; ++c) {
    if (*c == ')') return c + 1;
    const bool allowed = IsDigit(*c, true) || (Lower(*c) >= 'a' && Lower(*c) <= 'z') || *c == '_';
    if (!allowed) break;
  }
  return end;  // an unclosed or bad payload is not part of the number
}

// Past the digits at `at`.
const char* PastDigits(const char* at, const char* last, bool hex) {
  while (at != last && IsDigit(*at, hex)) ++at;
  return at;
}

// Past the number's pattern at `at` (after any '-'), or null when none is
// there: the mantissa, then the exponent where the format allows one and a
// whole one follows.
const char* PastPattern(const char* at, const char* last, std::chars_format format) {
  const bool hex = format == std::chars_format::hex;
  const char* end = PastDigits(at, last, hex);
  bool anyDigit = end != at;
  if (end != last && *end == '.') {
    const char* fraction = PastDigits(end + 1, last, hex);
    anyDigit = anyDigit || fraction != end + 1;
    end = fraction;
  }
  if (!anyDigit) return nullptr;
  const bool exponentAllowed = format != std::chars_format::fixed;
  const bool exponentRequired = format == std::chars_format::scientific;
  const char mark = hex ? 'p' : 'e';
  if (exponentAllowed && end != last && Lower(*end) == mark) {
    const char* digits = end + 1;
    if (digits != last && (*digits == '+' || *digits == '-')) ++digits;
    const char* past = PastDigits(digits, last, false);
    if (past != digits) return past;
  }
  return exponentRequired ? nullptr : end;
}

// The "C" locale, so that '.' is the decimal point whatever the process's is.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value,
                                       std::chars_format format) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  const char* end = PastSpecialValue(at, last);
  const bool special = end != nullptr;
  if (!special) end = PastPattern(at, last, format);
  if (end == nullptr) return {first, std::errc::invalid_argument};

  // strtod reads the same pattern, given it alone (and "0x" before hex digits).
  std::string text(first, at);
  if (format == std::chars_format::hex && !special) text += "0x";
  text.append(at, end);
  errno = 0;
  const double read = strtod_l(text.c_str(), nullptr, CLocale());
  if (errno == ERANGE && !special) {
    const bool tooLarge = std::isinf(read);
    const bool lostToZero = read == 0.0;
    if (tooLarge || lostToZero) return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
}

}  // namespace engine
