// The settings reader on any bytes: it either gives settings whose every
// value lies in its range, or refuses with an error that names the file.
// Anything else (a crash, another exception, a nan let through) is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "game/Settings.h"

namespace {

// Aborts rather than returns, so the fuzzer records the input that led here and no later check
// runs on settings already found wrong.
void Fault(const char* what) {
  std::fprintf(stderr, "settings_file: %s\n", what);
  std::abort();
}

// Both ends count as inside. The test is a negated "inside" because a nan fails both comparisons
// and so faults; `value < low || value > high` would let it through.
void Within(double value, double low, double high, const char* what) {
  if (!(value >= low && value <= high)) Fault(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::Settings settings;
  try {
    // The catch below takes `std::runtime_error` alone; an exception of another type leaves the
    // function and ends the run as a crash.
    settings = game::Settings::Parse(text, "fuzz.toml");
  } catch (const std::runtime_error& error) {
    if (!std::string_view(error.what()).starts_with("settings file fuzz.toml")) {
      Fault("an error that does not name the file");
    }
    return 0;
  }
  Within(settings.engine.frameSeconds, 0.001, 1.0, "frame_seconds out of range");
  Within(settings.engine.physicsStepSeconds, 0.001, 1.0, "physics_step_seconds out of range");
  Within(settings.engine.asyncLoadFrames, 1, 600, "async_load_frames out of range");
  Within(settings.callerId.answerDelaySeconds, 0.0, 60.0, "answer_delay_seconds out of range");
  Within(settings.ads.fillRate, 0.0, 1.0, "fill_rate out of range");
  Within(settings.ads.httpTimeoutSeconds, 0.1, 600.0, "http_timeout_seconds out of range");
  Within(settings.ads.showSeconds, 0.0, 600.0, "show_seconds out of range");
  Within(settings.anr.timeoutSeconds, 0.05, 600.0, "anr timeout out of range");
  const int result = settings.callerId.setupResult;
  if (result != -1 && result != 0 && result != -2) Fault("setup_result not -1, 0 or -2");
  if (!settings.feedback.storePage.starts_with("https://")) Fault("a store page without https");
  const std::string& mail = settings.feedback.supportMail;
  // The first and last "@" share an index when there is just one: "a@b@c" gives 1 and 3 and
  // faults.
  if (mail.find('@') == std::string::npos || mail.find('@') != mail.rfind('@')) {
    Fault("a support mail without exactly one @");
  }
  // `std::as_const` gives both pointers the same type, which the braced list needs, since `mail`
  // is already const.
  for (const std::string* value : {&std::as_const(settings.feedback.storePage), &mail}) {
    for (const char ch : *value) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
      // count as control characters.
      const auto c = static_cast<unsigned char>(ch);
      if (c <= ' ' || c == 0x7F) Fault("a space or control character in an address");
    }
  }
  return 0;
}
