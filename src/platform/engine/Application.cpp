/*
 * Records each address before trying the opener, so an address that fails to open, or that finds
 * no opener set, is still listed; only a failed attempt logs a warning.
 */
#include "platform/engine/Application.h"

#include <utility>

#include "platform/engine/Log.h"

namespace engine {

Application::Application(std::string identifier, std::string versionName, RuntimePlatform platform)
    : identifier_(std::move(identifier)),
      versionName_(std::move(versionName)),
      platform_(platform) {}

void Application::openUrl(const std::string& address) {
  opened_.push_back(address);
  if (opener_ && !opener_->open(address)) {
    Log::warning("could not open address " + address);
  }
}

}  // namespace engine
