/*
 * Starts the simulated web services first, because the ads client's endpoints are built from their
 * URLs, then installs the HTTP client and an SDK that runs on the engine's own dispatcher.
 */
#include "AdsHost.h"

#include "ads/GoogleMobAds.h"
#include "game/Settings.h"
#include "game/SimulatedWebServices.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

namespace bench_support {

AdsHost::AdsHost(engine::Engine& host)
    : web_(std::make_unique<game::SimulatedWebServices>(game::Settings::Ads{})) {
  // Default-constructed settings, so the ad unit and the delays are the built-in ones, not a
  // settings file's.
  const game::Settings::Ads ads;
  net::HttpClient::install(std::make_shared<net::HttpClient>());
  game::GoogleMobAds::SetEndpoints(
      {ads.adUnitId, web_->publicIpEchoUrl(), web_->geolocationBaseUrl()});
  adsdk::SimulatedAdsOptions options;
  options.initDelaySeconds = ads.initDelaySeconds;
  options.loadLatencySeconds = ads.loadLatencySeconds;
  options.callbackDelaySeconds = ads.consentDelaySeconds;
  options.showSeconds = ads.showSeconds;
  sdk_ = std::make_shared<adsdk::SimulatedMobileAds>(host.sharedDispatcher(), options);
  adsdk::MobileAds::install(sdk_);
}

AdsHost::~AdsHost() {
  // Both installed pointers are cleared before the members they relied on are released.
  adsdk::MobileAds::install(nullptr);
  net::HttpClient::install(nullptr);
  sdk_.reset();
  web_.reset();
}

}  // namespace bench_support
