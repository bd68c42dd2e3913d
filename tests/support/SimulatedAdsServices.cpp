/*
 * Builds a small outside world for the ads client and installs it: a simulated SDK, an HTTP client
 * and a loopback server with two canned replies. The destructor takes the installs back, but only
 * while an engine is still current.
 */
#include "support/SimulatedAdsServices.h"

#include "ads/GoogleMobAds.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/desktop/LoopbackHttpServer.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

namespace testing_support {

adsdk::SimulatedAdsOptions SimulatedAdsServices::Immediate() {
  adsdk::SimulatedAdsOptions options;
  options.initDelaySeconds = 0.0;
  options.loadLatencySeconds = 0.0;
  options.callbackDelaySeconds = 0.0;
  // Of the four times set here, only this one is above zero.
  options.showSeconds = 0.5;
  return options;
}

SimulatedAdsServices::SimulatedAdsServices(engine::Engine& host,
                                           const adsdk::SimulatedAdsOptions& options)
    : web_(std::make_unique<net::LoopbackHttpServer>()),
      sdk_(std::make_shared<adsdk::SimulatedMobileAds>(host.sharedDispatcher(), options)) {
  // The address in this body is repeated in the path of the country route below, so the two must
  // change together.
  net::LoopbackHttpServer::Reply address;
  address.body = "203.0.113.7";
  web_->route("/ip", address);
  net::LoopbackHttpServer::Reply country;
  country.contentType = "application/json";
  country.body = R"({"country_name": "Germany", "country_code_iso3": "DEU"})";
  web_->route("/geo/203.0.113.7/json/", country);
  net::HttpClient::install(std::make_shared<net::HttpClient>());
  game::GoogleMobAds::SetEndpoints(
      {"ca-app-pub-7310426158302947/4813920576", web_->url("/ip"), web_->url("/geo/")});
  // Ownership is shared with `sdk_`, so a test that calls `sdk()` works on the very instance
  // installed here.
  adsdk::MobileAds::install(sdk_);
}

SimulatedAdsServices::~SimulatedAdsServices() {
  // After the engine, what was installed in its world has gone with it.
  if (!engine::Engine::hasCurrent()) return;
  adsdk::MobileAds::install(nullptr);
  net::HttpClient::install(nullptr);
  game::GoogleMobAds::SetEndpoints({});
}

}  // namespace testing_support
