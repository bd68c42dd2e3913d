// The ads client's outside world for a benchmark that builds the menu, set up
// as the game runner sets it up: the simulated rewarded-ads SDK, an HTTP
// client, and the host's own loopback IP-echo and geolocation services.
// Installs all of it on construction and takes it away on destruction; make
// it after the engine and let it go before the engine.
#pragma once

#include <memory>

namespace adsdk {
class SimulatedMobileAds;
}
namespace engine {
class Engine;
}
namespace game {
class SimulatedWebServices;
}

namespace bench_support {

class AdsHost {
 public:
  explicit AdsHost(engine::Engine& host);
  ~AdsHost();
  AdsHost(const AdsHost&) = delete;
  AdsHost& operator=(const AdsHost&) = delete;

 private:
  std::unique_ptr<game::SimulatedWebServices> web_;
  std::shared_ptr<adsdk::SimulatedMobileAds> sdk_;
};

}  // namespace bench_support
