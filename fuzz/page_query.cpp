// The page's address query on any bytes: it either reads as a request whose
// levels lie within the game's, with settings keys that each hold a dot, or
// it is refused with a message; never another error. A refusal names what
// was wrong, and a request read once reads the same again with its "?".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "web/PageQuery.h"

namespace {

void Fault(const char* what) {
  std::fprintf(stderr, "page_query: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  web::PageQuery::Request request;
  try {
    request = web::PageQuery::Parse(text);
  } catch (const std::invalid_argument& error) {
    if (std::string_view(error.what()).empty()) Fault("a refusal without a message");
    return 0;
  }
  if (request.firstLevel < 1 || request.firstLevel > request.lastLevel ||
      request.lastLevel > int{game::kLevelCount}) {
    Fault("levels outside the game's");
  }
  for (const auto& [key, value] : request.settings) {
    if (key.find('.') == std::string::npos) Fault("a settings key without a dot");
  }
  if (!text.starts_with('?')) {
    const web::PageQuery::Request again = web::PageQuery::Parse("?" + std::string(text));
    if (again.run != request.run || again.firstLevel != request.firstLevel ||
        again.lastLevel != request.lastLevel || again.seed != request.seed ||
        again.view != request.view || again.settings != request.settings) {
      Fault("the same query read differently after its \"?\"");
    }
  }
  return 0;
}
