// The two web services of the EU detection as this host simulates them on
// 127.0.0.1, for runs without the internet: a public-IP echo ("/ip", the
// address as the whole body) and a geolocation service ("/geo/<address>/json/",
// a JSON object with the country's name and ISO 3166-1 alpha-3 code). The
// answers come from the settings. Served on the server's own thread; made and
// destroyed on the main thread.
#pragma once

#include <memory>
#include <string>

#include "game/Settings.h"

namespace net {
class LoopbackHttpServer;
}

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
  std::unique_ptr<net::LoopbackHttpServer> server_;
};

}  // namespace game
