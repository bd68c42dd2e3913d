// Application services: quitting, opening an address, the app's identity and
// version, and which platform it runs on (in this host a setting, so that the
// Android and desktop paths of the game can both run). Every address opened is
// also kept, in order, so tests and the scenario runner can read it.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/UrlOpener.h"

namespace engine {

enum class RuntimePlatform { Android, Desktop };

class Application {
 public:
  Application(std::string identifier, std::string versionName, RuntimePlatform platform);

  const std::string& identifier() const { return identifier_; }
  const std::string& versionName() const { return versionName_; }
  RuntimePlatform platform() const { return platform_; }
  bool isAndroid() const { return platform_ == RuntimePlatform::Android; }
  void setPlatform(RuntimePlatform platform) { platform_ = platform; }

  // Asks the main loop to end after the current frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void openUrl(const std::string& address);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void setUrlOpener(std::unique_ptr<UrlOpener> opener) { opener_ = std::move(opener); }

 private:
  std::string identifier_;
  std::string versionName_;
  RuntimePlatform platform_;
  bool quitRequested_ = false;
  std::vector<std::string> opened_;
  std::unique_ptr<UrlOpener> opener_;
};

}  // namespace engine
