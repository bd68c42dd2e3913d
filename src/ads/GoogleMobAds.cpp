#include "ads/GoogleMobAds.h"

#include <arpa/inet.h>

#include <cctype>

#include "ads/IpApiData.h"
#include "platform/ads/ConsentService.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RewardedAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/net/HttpClient.h"

namespace game {

namespace {

GoogleMobAds::Endpoints& endpoints() {
  static GoogleMobAds::Endpoints value;
  return value;
}

adsdk::MobileAds& Sdk() {
  return adsdk::MobileAds::current();
}

// The reply body as a log can show it: at most 60 characters, anything that
// is not printable written as "?".
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, 60)) {
    shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  }
  if (text.size() > 60) shown += "...";
  return shown;
}

// The body of the IP echo reply as an address we may put into a URL: it
// must be, surrounding white space aside, an IPv4 or IPv6 address, and it is
// written back in its canonical form. Anything else gives none.
std::optional<std::string> CanonicalAddress(std::string_view body) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!body.empty() && space(body.front())) body.remove_prefix(1);
  while (!body.empty() && space(body.back())) body.remove_suffix(1);
  if (body.empty() || body.size() > INET6_ADDRSTRLEN) return std::nullopt;
  const std::string text(body);
  char canonical[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    if (inet_ntop(AF_INET, &v4, canonical, sizeof canonical) == nullptr) return std::nullopt;
  } else if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
    if (inet_ntop(AF_INET6, &v6, canonical, sizeof canonical) == nullptr) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return std::string(canonical);
}

// How the SDK's callbacks reach this component. An SDK may copy a callback
// on its own thread, and a `Ref` may only be copied on the main thread, so
// the callbacks carry a shared holder of one `Ref` made here, and only use
// it on the main thread, where the SDK delivers its events.
using SelfRef = std::shared_ptr<const engine::Ref<GoogleMobAds>>;

SelfRef Self(GoogleMobAds* component) {
  return std::make_shared<const engine::Ref<GoogleMobAds>>(component);
}

// A request handed back to the client however the routine ends.
struct ReleasedOnExit {
  std::shared_ptr<net::HttpClient> client;
  std::shared_ptr<net::HttpRequest> request;
  ~ReleasedOnExit() { client->release(request); }
};

bool Failed(const net::HttpRequest& request) {
  return request.result() != net::HttpRequest::Result::Success;
}

std::string FailureText(const net::HttpRequest& request) {
  if (request.result() == net::HttpRequest::Result::ProtocolError) {
    return "HTTP " + std::to_string(request.statusCode()) + " from " + request.url();
  }
  return request.error() + " (" + request.url() + ")";
}

}  // namespace

void GoogleMobAds::SetEndpoints(Endpoints value) {
  endpoints() = std::move(value);
}

const GoogleMobAds::Endpoints& GoogleMobAds::GetEndpoints() {
  return endpoints();
}

bool GoogleMobAds::IsAdUnitId(std::string_view id) {
  constexpr std::string_view prefix = "ca-app-pub-";
  if (!id.starts_with(prefix)) return false;
  id.remove_prefix(prefix.size());
  if (id.size() != 16 + 1 + 10 || id[16] != '/') return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i != 16 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// ---- start-up ----

void GoogleMobAds::onFirstFrame() {
  Sdk().setDeliverEventsOnMainThread(true);
  instance = engine::Ref<GoogleMobAds>(this);
  const SelfRef self = Self(this);
  Sdk().consent().requestInfoUpdate(
      adsdk::ConsentRequestParameters{.tagForUnderAgeOfConsent = false},
      [self](const std::optional<adsdk::FormError>& error) {
        (*self)->OnConsentInfoUpdated(error);
      });
  startRoutine(SetCountry());
  engine().keepAcrossLoads(gameObject());
}

void GoogleMobAds::OnConsentInfoUpdated(const std::optional<adsdk::FormError>& consentError) {
  if (consentError) {
    engine::Log::error("Error showing privacy ::" + consentError->message);
    return;
  }
  const SelfRef self = Self(this);
  Sdk().consent().loadAndShowConsentFormIfRequired(
      [self](const std::optional<adsdk::FormError>& formError) {
        if (formError) {
          engine::Log::error("Error showing privacy options form with error: " +
                             formError->message);
          return;
        }
        engine::Log::info("Consent form loaded");
        if (Sdk().consent().canRequestAds()) (*self)->InitializeAdmob();
      });
}

void GoogleMobAds::InitializeAdmob() {
  engine::Log::info("Initializing Admob");
  const SelfRef self = Self(this);
  Sdk().initialize(
      [self](const adsdk::InitializationStatus& status) { (*self)->OnInitialized(status); });
}

void GoogleMobAds::OnInitialized(const adsdk::InitializationStatus& status) {
  for (const auto& [name, adapter] : status.adapters) {
    if (adapter.state == adsdk::AdapterState::NotReady) {
      engine::Log::error("Adapter: " + name + " not ready.");
    } else {
      engine::Log::info("Adapter: " + name + " is initialized.");
    }
  }
  admobInitialized = true;
  LoadRewardedAd();
}

// ---- loading ----

void GoogleMobAds::LoadRewardedAd() {
  if (!admobInitialized && Sdk().consent().canRequestAds()) InitializeAdmob();
  if (rewardedAd_) {
    rewardedAd_->destroy();
    rewardedAd_ = nullptr;
  }
  engine::Log::info("Loading the rewarded ad.");
  const SelfRef self = Self(this);
  Sdk().loadRewardedAd(
      _adUnitId, adsdk::AdRequest{},
      [self](std::shared_ptr<adsdk::RewardedAd> ad, const std::optional<adsdk::AdError>& error) {
        (*self)->OnAdLoaded(std::move(ad), error);
      });
}

void GoogleMobAds::OnAdLoaded(std::shared_ptr<adsdk::RewardedAd> ad,
                              const std::optional<adsdk::AdError>& error) {
  if (error || !ad) {
    engine::Log::error("Rewarded ad failed to load an ad with error : " +
                       (error ? error->toString() : std::string("no ad")));
    return;
  }
  const std::optional<adsdk::ResponseInfo> response = ad->responseInfo();
  engine::Log::info("Rewarded ad loaded with response : " +
                    (response ? response->toString() : std::string()));
  rewardedAd_ = std::move(ad);
  RegisterReloadHandler(rewardedAd_);
}

void GoogleMobAds::RegisterReloadHandler(const std::shared_ptr<adsdk::RewardedAd>& ad) {
  const SelfRef self = Self(this);
  ad->addClosedHandler([self] {
    engine::Log::info("Rewarded Ad full screen content closed.");
    (*self)->LoadRewardedAd();
  });
  ad->addFailedToOpenHandler([self](const adsdk::AdError& error) {
    engine::Log::error("Rewarded ad failed to open full screen content with error : " +
                       error.toString());
    (*self)->LoadRewardedAd();
  });
}

// ---- showing ----

void GoogleMobAds::ShowRewardedAd() {
  if (!admobInitialized && Sdk().consent().canRequestAds()) InitializeAdmob();
  if (rewardedAd_ && rewardedAd_->canShowAd()) {
    rewardedAd_->show([](const adsdk::Reward& reward) {
      engine::Log::info(
          engine::formatText("Rewarded ad rewarded the user. Type: {0}.", reward.type));
    });
  }
}

void GoogleMobAds::ShowRewardedAd(std::function<void()> callback, std::function<void()> callback2) {
  if (rewardedAd_ && rewardedAd_->canShowAd()) {
    rewardedAd_->show([callback](const adsdk::Reward&) {
      if (callback) callback();
    });
  }
  if (callback2) callback2();
}

void GoogleMobAds::ShowConsent() {
  Sdk().consent().loadAndShowConsentFormIfRequired(
      [](const std::optional<adsdk::FormError>& error) {
        if (error) {
          engine::Log::error("Error showing privacy options form with error: " + error->message);
          return;
        }
        Sdk().consent().showPrivacyOptionsForm(
            [](const std::optional<adsdk::FormError>& formError) {
              if (formError) {
                engine::Log::error("Error showing privacy options form with error: " +
                                   formError->message);
              }
            });
      });
}

// ---- EU detection ----

engine::TimedRoutine GoogleMobAds::SetCountry() {
  // Held for the whole routine: its requests go back to this client even if
  // the routine is ended after another client was installed.
  const std::shared_ptr<net::HttpClient> shared = net::HttpClient::shared();
  net::HttpClient& client = *shared;
  const Endpoints& where = GetEndpoints();

  const ReleasedOnExit echo{shared, client.get(where.publicIpEchoUrl)};
  co_await client.untilDone(echo.request);
  if (Failed(*echo.request)) {
    engine::Log::error("EU detection: the public IP request failed: " + FailureText(*echo.request));
    co_return;
  }
  // The echo reply is outside input: only an IP address goes into the next
  // address, and only in its canonical form.
  const std::optional<std::string> address = CanonicalAddress(echo.request->body());
  if (!address) {
    engine::Log::error("EU detection: the public IP reply was not an IP address: \"" +
                       Printable(echo.request->body()) + "\"");
    co_return;
  }

  const ReleasedOnExit lookup{shared, client.get(where.geolocationBaseUrl + *address + "/json/")};
  co_await client.untilDone(lookup.request);
  if (Failed(*lookup.request)) {
    engine::Log::error("EU detection: the geolocation request failed: " +
                       FailureText(*lookup.request));
    co_return;
  }
  // A reply that is not JSON ends the routine with the reader's error, which
  // the host logs; the requests are released on the way out.
  const IpApiData data = IpApiData::CreateFromJSON(lookup.request->body());
  const std::string code = data.country_code_iso3.value_or("");
  engine::Log::info("Zone " + data.country_name.value_or("") + " " + code);
  for (const std::string_view member : EU_ISO) {
    if (member == code) {
      isEU = true;
      break;
    }
  }
}

}  // namespace game
