/*
 * Answers the two web lookups from strings built once out of the settings. The constructor
 * registers a fixed reply for the echo and a prefix handler for geolocation; the URL getters only
 * ask the server for the address of those same routes.
 */
#include "game/SimulatedWebServices.h"

#include "platform/json/JsonValue.h"
#include "platform/net/HttpRoutes.h"
#ifdef __EMSCRIPTEN__
#include "platform/net/InProcessHttpServer.h"
#else
#include "platform/desktop/LoopbackHttpServer.h"
#endif

namespace game {

SimulatedWebServices::SimulatedWebServices(const Settings::Ads& ads)
    : server_(std::make_unique<Server>()) {
  server_->route("/ip", net::HttpRoutes::Reply{.body = ads.simulatedPublicIp + "\n"});
  // The object is left open here; the handler appends the address and the closing brace. It
  // captures this string by value, so it needs neither `ads` nor the constructor's locals later.
  const std::string country =
      "{\"country_name\": " + engine::JsonValue::Quote(ads.simulatedCountryName) +
      ", \"country_code_iso3\": " + engine::JsonValue::Quote(ads.simulatedCountryCode);
  server_->routePrefix("/geo/", [country](std::string_view path) {
    // "/geo/<address>/json/": the address is echoed back, as a real service does.
    constexpr std::string_view head = "/geo/";
    constexpr std::string_view tail = "/json/";
    // At least 12 characters are needed: "/geo/json/" has 10, its middle slash serving both ends,
    // and without this check the length below would wrap around.
    if (path.size() <= head.size() + tail.size() || !path.ends_with(tail)) {
      return net::HttpRoutes::Reply{.status = 404, .body = "not found\n"};
    }
    const std::string_view address =
        path.substr(head.size(), path.size() - head.size() - tail.size());
    return net::HttpRoutes::Reply{
        .contentType = "application/json",
        .body = country + ", \"ip\": " + engine::JsonValue::Quote(address) + "}"};
  });
}

// Defaulted here because the header only forward-declares the server type, which `unique_ptr` must
// see complete to delete.
SimulatedWebServices::~SimulatedWebServices() = default;

std::string SimulatedWebServices::publicIpEchoUrl() const {
  return server_->url("/ip");
}

std::string SimulatedWebServices::geolocationBaseUrl() const {
  return server_->url("/geo/");
}

}  // namespace game
