/*
 * Copies outside text into a new string one character at a time, escaping what could disturb a log
 * record. Both public functions share one loop: a per-character step appends to the output and
 * returns how many bytes it took, and the loop moves on by that much. A malformed byte is escaped
 * alone and reading resumes at the very next byte, so a broken sequence never swallows good text
 * behind it.
 */
#include "platform/engine/OutsideText.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// The length of the UTF-8 sequence starting `text` and its code point, or
// 0 when it is not a well-formed sequence (overlong forms, surrogates and
// values past U+10FFFF included).
std::size_t Utf8Sequence(std::string_view text, std::uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
  // none of them may lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below the minimum of 0x800,
  // and ED A0 80 decodes to the surrogate 0xD800.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Appends the character at the start of `text`, escaped; returns how many
// bytes it took.
std::size_t AppendCharacter(std::string& out, std::string_view text, bool escapeBackslash) {
  const auto c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\\':
        out += escapeBackslash ? "\\\\" : "\\";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          AppendByteEscape(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
    return 1;
  }
  std::uint32_t code = 0;
  const std::size_t length = Utf8Sequence(text, code);
  if (length == 0) {
    AppendByteEscape(out, c);
    return 1;
  }
  if (code <= 0x9F) {  // a C1 control (U+0080 to U+009F)
    out += "\\u00";
    out += kHex[code >> 4];
    out += kHex[code & 0xF];
  } else {
    out.append(text.substr(0, length));
  }
  return length;
}

std::string Escaped(std::string_view text, std::size_t limit, bool escapeBackslash) {
  std::string out;
  out.reserve(text.size() < limit ? text.size() : limit);
  std::size_t at = 0;
  std::size_t characters = 0;
  while (at < text.size() && characters < limit) {
    at += AppendCharacter(out, text.substr(at), escapeBackslash);
    ++characters;
  }
  // Bytes are left over only when the limit stopped the loop, so text of exactly `limit`
  // characters gets no mark.
  if (at < text.size()) out += "...[cut, " + std::to_string(text.size()) + " bytes in all]";
  return out;
}

}  // namespace

std::string OutsideText::ForLog(std::string_view text, std::size_t limit) {
  return Escaped(text, limit, true);
}

// Each character takes at least one byte, so the byte count as limit never cuts.
std::string OutsideText::OneLine(std::string_view text) {
  return Escaped(text, text.size(), false);
}

}  // namespace engine
