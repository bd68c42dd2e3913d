// Opens the game's addresses from a browser's page: an http:// or https://
// address (the store page) in a new tab, a mailto: address (the feedback
// mail) through the page's location, which hands it to the player's mail
// program and leaves the page where it is. Any other scheme is refused, so
// no address the game builds can run script in the page. The browser lets a
// page open a tab only shortly after a tap (its transient activation, a few
// seconds): the game opens it in the frame that follows the tap, well within
// that. Owned by the Application; main thread only; the page build only.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/UrlOpener.h"

namespace engine {

class BrowserUrlOpener final : public UrlOpener {
 public:
  // How an address leaves the page.
  enum class Way { Tab, Location, Refused };
  static Way WayFor(std::string_view address);

  // False for a refused scheme, and when the browser blocked the new tab.
  bool open(const std::string& address) override;
};

}  // namespace engine
