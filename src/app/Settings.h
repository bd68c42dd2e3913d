// The game's settings, read from a TOML file (assets/settings.toml by
// default). Every value has a default, so a missing key or a missing file
// changes nothing else; a value of the wrong type or out of range is an error
// that names the key. Read once at start-up on the main thread.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "ui/RateUsButtons.h"

namespace game {

struct Settings {
  engine::EngineConfig engine;
  std::filesystem::path saveFile;  // empty: the default location
  std::filesystem::path logFile;   // empty: console only
  std::filesystem::path
      eventLog;  // analytics events, one JSON line each; empty: next to the save file
  // Where the rate-us panel sends the player: the feedback mail and the store page.
  struct Feedback {
    std::string supportMail{RateUsButtons::DefaultSupportMail};  // a mail address
    std::string storePage{RateUsButtons::DefaultStorePage};      // an http(s) address
  } feedback;

  // Reads `path`; throws std::runtime_error with the file, line and key on
  // a malformed file or value.
  static Settings Load(const std::filesystem::path& path);
  // The save file to use: `saveFile`, or the default location.
  std::filesystem::path ResolvedSaveFile() const;
  // The analytics event log to use: `eventLog`, or "events.jsonl" beside the save file.
  std::filesystem::path ResolvedEventLog() const;
  // Hands the feedback addresses to the rate-us panel (RateUsButtons).
  void ApplyFeedback() const;
};

}  // namespace game
