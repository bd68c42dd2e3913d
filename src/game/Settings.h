// The game's settings, read from a TOML file (assets/settings.toml by
// default). Every value has a default, so a key left out changes nothing
// else. A file that is missing or cannot be read, a value of the wrong type
// or out of range (nan included), and a key or section the game does not
// know are errors that name the file and the key. Read once at start-up on
// the main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineConfig.h"
#include "platform/storage/SaveSync.h"
#include "ui/RateUsButtons.h"

namespace game {

struct Settings {
  engine::EngineConfig engine;
  std::filesystem::path saveFile;  // empty: the default location
  // Where the save's folder lasts only once it is synced (a browser's page):
  // the sync the save file's writes wait for. Not read from the file; null
  // elsewhere.
  std::shared_ptr<engine::SaveSync> saveSync;
  std::filesystem::path logFile;  // empty: console only
  // The folder the level files are read from; empty: the build's own.
  std::filesystem::path levelsDir;
  std::filesystem::path
      eventLog;  // analytics events, one JSON line each; empty: next to the save file
  // Where the rate-us panel sends the player: the feedback mail and the store page.
  struct Feedback {
    std::string supportMail{RateUsButtons::DefaultSupportMail};  // a mail address
    std::string storePage{RateUsButtons::DefaultStorePage};      // an https address
  } feedback;
  // The partner caller-ID service: its client configuration and how the
  // simulated SDK answers in runs without a person at the screen.
  struct CallerId {
    std::filesystem::path clientConfig;  // JSON; empty: the one in the assets
    int setupResult = -1;                // -1 finished, 0 left by the player, -2 failed
    double answerDelaySeconds = 0.5;     // real time until the SDK answers
    bool unregisterSucceeds = true;
    bool consentSucceeds = true;
    // The SDK's state on its first run; later runs read what it stored.
    bool gdprCountry = false;
    bool loggedInToGoogle = true;
  } callerId;
  // Rewarded ads: the ad unit, the EU detection's web services, and how the
  // simulated ads SDK and its consent service behave.
  struct Ads {
    std::string adUnitId = "ca-app-pub-7310426158302947/4813920576";
    // Empty: the host's own simulation of both services on 127.0.0.1.
    std::string publicIpEchoUrl;
    std::string geolocationBaseUrl;  // ends in "/"
    // What the simulated services answer.
    std::string simulatedPublicIp = "203.0.113.7";
    std::string simulatedCountryName = "Germany";
    std::string simulatedCountryCode = "DEU";
    double httpConnectTimeoutSeconds = 5.0;
    double httpTimeoutSeconds = 10.0;
    // The simulated SDK.
    double initDelaySeconds = 0.3;
    double loadLatencySeconds = 0.5;
    double fillRate = 1.0;
    double consentDelaySeconds = 0.1;  // real time until the consent service answers
    double showSeconds = 5.0;
    bool showInGameTime = true;  // false: real time
    bool adaptersReady = true;
    bool consentInfoUpdateSucceeds = true;
    bool consentFormRequired = false;
    bool consentFormSucceeds = true;
    bool canRequestAds = true;
    bool privacyFormSucceeds = true;
  } ads;
  // The app-not-responding watchdog around ad showings.
  struct Anr {
    double timeoutSeconds = 5.0;  // the main thread's silence before a warning
  } anr;

  // Reads `path`; throws std::runtime_error with the file, line and key on
  // a missing or unreadable file, a malformed file, a bad value or an
  // unknown key (with the nearest known key as a suggestion).
  static Settings Load(const std::filesystem::path& path);
  // The same for text already read; `path` names it in the errors.
  static Settings Parse(std::string_view text, const std::filesystem::path& path);
  // Every key a settings file may hold, dotted ("engine.frame_seconds").
  static const std::vector<std::string>& Keys();
  // The known key nearest to `name` in spelling.
  static std::string NearestKey(std::string_view name);
  // The save file to use: `saveFile`, or the default location.
  std::filesystem::path ResolvedSaveFile() const;
  // The analytics event log to use: `eventLog`, or "events.jsonl" beside the save file.
  std::filesystem::path ResolvedEventLog() const;
  // The folder to read the level files from: `levelsDir`, or the build's own.
  std::filesystem::path ResolvedLevelsDir() const;
  // The caller-ID client configuration file to read.
  std::filesystem::path ResolvedCallerIdConfig() const;
  // Hands the feedback addresses to the rate-us panel (RateUsButtons) of the
  // game running on this thread.
  void ApplyFeedback() const;
  // What the paths of the settings name on disk, checked before a command
  // runs: the level folder (`game.levels_dir`) is read whole, and the save
  // file (`game.save_file`) is no folder. Throws std::runtime_error naming
  // `file` (the settings file they came from), the key and what is wrong.
  void CheckPaths(const std::filesystem::path& file) const;
  // Why `path` cannot be a save file: something that is not a file (a
  // folder) stands there; "" when it can be one or is not there yet.
  static std::string SaveFileProblem(const std::filesystem::path& path);
};

}  // namespace game
