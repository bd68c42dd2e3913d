// Application services: quitting, opening an address, the app's identity and
// version, and which platform it runs on (in this host a setting, so that the
// Android, desktop and browser paths of the game can all run). Every address opened is
// also kept, in order, so tests and the scenario runner can read it.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EnumNames.h"
#include "platform/engine/UrlOpener.h"

namespace engine {

// Web: the game in a page of a browser (a phone's or a desktop's). Like the
// desktop it has no Java side: only Android talks to one.
enum class RuntimePlatform { Android, Desktop, Web };
// As the settings write them: "android", "desktop", "web".
inline constexpr EnumNames<RuntimePlatform, 3> kRuntimePlatformNames = {
    {{RuntimePlatform::Android, "android"},
     {RuntimePlatform::Desktop, "desktop"},
     {RuntimePlatform::Web, "web"}}};
constexpr const auto& NamesOf(RuntimePlatform) {
  return kRuntimePlatformNames;
}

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
