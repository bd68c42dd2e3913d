// The ads client's outside world for tests that build the menu: the
// simulated ads SDK (answering at once by default), an HTTP client, and a
// loopback server playing the IP echo and geolocation services (a German
// address). Installs all of it and the client's addresses in the engine's
// world; the destructor takes it away again (or finds it gone with the
// engine). Make it after the engine.
#pragma once

#include <memory>

#include "platform/ads/SimulatedAdsOptions.h"

namespace adsdk {
class SimulatedMobileAds;
}
namespace engine {
class Engine;
}
namespace net {
class LoopbackHttpServer;
}

namespace testing_support {

class SimulatedAdsServices {
 public:
  // No waiting anywhere: every answer comes at the next frame.
  static adsdk::SimulatedAdsOptions Immediate();

  explicit SimulatedAdsServices(engine::Engine& host,
                                const adsdk::SimulatedAdsOptions& options = Immediate());
  ~SimulatedAdsServices();
  SimulatedAdsServices(const SimulatedAdsServices&) = delete;
  SimulatedAdsServices& operator=(const SimulatedAdsServices&) = delete;

  adsdk::SimulatedMobileAds& sdk() { return *sdk_; }
  net::LoopbackHttpServer& web() { return *web_; }

 private:
  std::unique_ptr<net::LoopbackHttpServer> web_;
  std::shared_ptr<adsdk::SimulatedMobileAds> sdk_;
};

}  // namespace testing_support
