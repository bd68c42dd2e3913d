// Text the game did not write itself (a server's reply, a member of a file,
// an SDK's message) made fit to stand inside one log line or error message.
//
// `ForLog` writes every control character as an escape ("\n", "\t", "\r",
// "\0", "\x1b", C1 controls as "\u0085"), doubles the backslash so that an
// escape cannot be forged, writes bytes that are not UTF-8 as "\xNN", and
// keeps at most `limit` characters (code points, default 200), then adds
// "...[cut, N bytes in all]". What it returns holds no line break, no
// terminal escape and no NUL, so a log file keeps one record per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class OutsideText {
 public:
  static constexpr std::size_t kLogLength = 200;

  static std::string ForLog(std::string_view text, std::size_t limit = kLogLength);

  // Control characters and bytes that are not UTF-8 escaped as in `ForLog`,
  // but backslashes kept and nothing cut: for the log's own sinks, which
  // keep each record on one line whatever its message holds.
  static std::string OneLine(std::string_view text);
};

}  // namespace engine
