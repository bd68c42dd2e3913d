#include "platform/web/BrowserUrlOpener.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

namespace {

// Whether `address` starts with `scheme`, letters in any case.
bool StartsWith(std::string_view address, std::string_view scheme) {
  return address.size() > scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

// A new tab, cut off from this page (no `opener` to reach back through);
// 0 when the browser blocked it. (JavaScript, kept as written.)
// clang-format off
EM_JS(int, stagestrike_open_in_tab, (const char* address), {
  const tab = window.open(UTF8ToString(address), "_blank");
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});

EM_JS(void, stagestrike_open_at_location, (const char* address), {
  window.location.href = UTF8ToString(address);
});
// clang-format on

namespace engine {

BrowserUrlOpener::Way BrowserUrlOpener::WayFor(std::string_view address) {
  if (StartsWith(address, "https://") || StartsWith(address, "http://")) return Way::Tab;
  if (StartsWith(address, "mailto:")) return Way::Location;
  return Way::Refused;
}

bool BrowserUrlOpener::open(const std::string& address) {
  switch (WayFor(address)) {
    case Way::Tab:
      return stagestrike_open_in_tab(address.c_str()) != 0;
    case Way::Location:
      stagestrike_open_at_location(address.c_str());
      return true;
    case Way::Refused:
      break;
  }
  return false;
}

}  // namespace engine
