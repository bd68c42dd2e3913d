#include "platform/web/PageStatus.h"

#include <emscripten.h>

// JavaScript, kept as written.
// clang-format off
EM_JS(void, stagestrike_send_status, (const char* name, const char* detail), {
  if (typeof Module["stagestrikeStatus"] == "function") {
    Module["stagestrikeStatus"](UTF8ToString(name), UTF8ToString(detail));
  }
});
// clang-format on

namespace engine {

void PageStatus::Send(const std::string& name, const std::string& detail) {
  stagestrike_send_status(name.c_str(), detail.c_str());
}

}  // namespace engine
