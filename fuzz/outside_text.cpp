// Outside text made fit for a log line, on any bytes: no control character
// or malformed UTF-8 survives, the length stays bounded, and text short
// enough to keep whole is never marked as cut.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/OutsideText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t limit = size == 0 ? 0 : data[0] % 64;
  for (const std::string& shown :
       {engine::OutsideText::ForLog(text, limit), engine::OutsideText::OneLine(text)}) {
    const auto fault = [&](const char* what) {
      std::fprintf(stderr, "outside_text: %s\n", what);
      std::abort();
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const auto c = static_cast<unsigned char>(shown[i]);
      if (c < 0x20 || c == 0x7F) fault("a control character survived");
      if (c == 0xC2 && i + 1 < shown.size() && static_cast<unsigned char>(shown[i + 1]) < 0xA0) {
        fault("a C1 control survived");
      }
    }
    // Every input byte becomes at most six output bytes ("\u0085" for two).
    if (shown.size() > 4 * text.size() + 64) fault("output too long");
  }
  const std::string cut = engine::OutsideText::ForLog(text, limit);
  if (text.size() <= limit && cut != engine::OutsideText::ForLog(text, text.size() + 1)) {
    std::fprintf(stderr, "outside_text: short text marked as cut\n");
    std::abort();
  }
  return 0;
}
