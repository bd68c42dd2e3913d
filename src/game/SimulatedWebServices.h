// The two web services of the EU detection as this host simulates them, for
// runs without the internet: a public-IP echo ("/ip", the address as the
// whole body) and a geolocation service ("/geo/<address>/json/", a JSON
// object with the country's name and ISO 3166-1 alpha-3 code). The answers
// come from the settings. On the desktop they are served on 127.0.0.1 from
// the loopback server's own thread; in the browser, which has neither
// listening sockets nor threads, by an in-process server the HTTP client
// answers from on the main thread, with the same replies and the same
// stepped timing. Made and destroyed on the main thread.
#pragma once

#include <memory>
#include <string>

#include "game/Settings.h"

namespace net {
class InProcessHttpServer;
class LoopbackHttpServer;
}  // namespace net

namespace game {

class SimulatedWebServices {
 public:
  explicit SimulatedWebServices(const Settings::Ads& ads);
  ~SimulatedWebServices();
  SimulatedWebServices(const SimulatedWebServices&) = delete;
  SimulatedWebServices& operator=(const SimulatedWebServices&) = delete;

  std::string publicIpEchoUrl() const;
  std::string geolocationBaseUrl() const;  // ends in "/"

 private:
#ifdef __EMSCRIPTEN__
  using Server = net::InProcessHttpServer;
#else
  using Server = net::LoopbackHttpServer;
#endif
  std::unique_ptr<Server> server_;
};

}  // namespace game
