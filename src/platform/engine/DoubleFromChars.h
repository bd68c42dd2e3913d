// `doubleFromChars`: a floating-point number read from text exactly as
// std::from_chars reads one, for every C++ library the game is built with
// (the browser build's library has from_chars for integers only).
//
// It takes what from_chars takes and nothing more: an optional '-' (no '+'),
// no leading spaces, digits with an optional '.' and exponent, "inf",
// "infinity" and "nan" in any case; hexadecimal digits (without "0x") only
// with std::chars_format::hex. The '.' is the decimal point whatever the
// process's locale. On success `ptr` is just past the number read; text that
// starts with no number gives std::errc::invalid_argument with `ptr` at
// `first`; a number too large (or too small to be told from zero) gives
// std::errc::result_out_of_range with `ptr` past it. `value` is written only
// on success. Pure function; any thread.
#pragma once

#include <charconv>

namespace engine {

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value,
                                       std::chars_format format = std::chars_format::general);

}  // namespace engine
