/*
 * Takes the rewarded ad from consent to showing and on to the next load, and separately finds out
 * whether the player is in the EU. The first frame asks for the consent state; a consent form step
 * that ends without error and permits requests leads to initialisation, and that to a load. The
 * loaded ad waits in `rewardedAd_` for a show, and its closing or failing to open loads another.
 * These steps are SDK callbacks that reach the component through a shared `Ref`, while the country
 * lookup is a routine with two web requests, one after the other.
 */
#include "ads/GoogleMobAds.h"

#include <cctype>

#include "ads/IpApiData.h"
#include "ads/IpEchoReply.h"
#include "platform/ads/ConsentService.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RewardedAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/net/HttpClient.h"

namespace game {

namespace {

GoogleMobAds::Endpoints& endpoints() {
  static engine::WorldLocal<GoogleMobAds::Endpoints> value;
  return value.get();
}

adsdk::MobileAds& Sdk() {
  return adsdk::MobileAds::current();
}

// Text from outside the game (a reply, an SDK's message) as a log line may
// hold it.
std::string Outside(std::string_view text) {
  return engine::OutsideText::ForLog(text);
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
  // With a protocol error the status code says what went wrong, so a 404 reads "HTTP 404 from" and
  // the address; other failures have the client's own error text.
  if (request.result() == net::HttpRequest::Result::ProtocolError) {
    return "HTTP " + std::to_string(request.statusCode()) + " from " + Outside(request.url());
  }
  return Outside(request.error()) + " (" + Outside(request.url()) + ")";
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
  // After the prefix come 16 digits, a slash and 10 digits, 27 characters in all. The length is
  // tested first, so that `id[16]` exists when it is read.
  if (id.size() != 16 + 1 + 10 || id[16] != '/') return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // `std::isdigit` is undefined for negative values, hence the cast for bytes from 0x80 up.
    if (i != 16 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// ---- start-up ----

void GoogleMobAds::onFirstFrame() {
  // Has to come before the first request, because the callbacks use their `Ref`, which belongs to
  // the main thread.
  Sdk().setDeliverEventsOnMainThread(true);
  instance = engine::Ref<GoogleMobAds>(this);
  const SelfRef self = Self(this);
  Sdk().consent().requestInfoUpdate(
      adsdk::ConsentRequestParameters{.tagForUnderAgeOfConsent = false},
      [self](const std::optional<adsdk::FormError>& error) {
        (*self)->OnConsentInfoUpdated(error);
      });
  // Does not wait for the consent answer; the two run side by side.
  startRoutine(SetCountry());
  engine().keepAcrossLoads(gameObject());
}

void GoogleMobAds::OnConsentInfoUpdated(const std::optional<adsdk::FormError>& consentError) {
  // An error ends the start-up chain here. Loading or showing an ad later can still initialise the
  // SDK, once consent permits requests.
  if (consentError) {
    engine::Log::error("Error showing privacy ::" + Outside(consentError->message));
    return;
  }
  const SelfRef self = Self(this);
  Sdk().consent().loadAndShowConsentFormIfRequired(
      [self](const std::optional<adsdk::FormError>& formError) {
        if (formError) {
          engine::Log::error("Error showing privacy options form with error: " +
                             Outside(formError->message));
          return;
        }
        engine::Log::info("Consent form loaded");
        // A form step without an error does not by itself mean that ads may be requested, so the
        // consent service is asked again.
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
  // An adapter that is not ready is only logged; the load below goes ahead with the others.
  for (const auto& [name, adapter] : status.adapters) {
    if (adapter.state == adsdk::AdapterState::NotReady) {
      engine::Log::error("Adapter: " + Outside(name) + " not ready.");
    } else {
      engine::Log::info("Adapter: " + Outside(name) + " is initialized.");
    }
  }
  // Set before the load, which would otherwise find the flag false and start the initialisation
  // over again.
  admobInitialized = true;
  LoadRewardedAd();
}

// ---- loading ----

void GoogleMobAds::LoadRewardedAd() {
  if (!admobInitialized && Sdk().consent().canRequestAds()) InitializeAdmob();
  // The old ad is destroyed before its replacement is requested, so until the new one arrives a
  // show request finds nothing to show.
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
  // A failed load leaves `rewardedAd_` untouched and starts no further attempt; that takes another
  // call of `LoadRewardedAd`.
  if (error || !ad) {
    engine::Log::error("Rewarded ad failed to load an ad with error : " +
                       (error ? Outside(error->toString()) : std::string("no ad")));
    return;
  }
  const std::optional<adsdk::ResponseInfo> response = ad->responseInfo();
  engine::Log::info("Rewarded ad loaded with response : " +
                    (response ? Outside(response->toString()) : std::string()));
  rewardedAd_ = std::move(ad);
  // Goes through the member because the move has left `ad` empty.
  RegisterReloadHandler(rewardedAd_);
}

// A rewarded ad plays once, so either end of a showing loads the next. The handlers capture the
// component's holder and not `ad`: an ad owning a handler that holds it would keep itself alive.
void GoogleMobAds::RegisterReloadHandler(const std::shared_ptr<adsdk::RewardedAd>& ad) {
  const SelfRef self = Self(this);
  ad->addClosedHandler([self] {
    engine::Log::info("Rewarded Ad full screen content closed.");
    (*self)->LoadRewardedAd();
  });
  ad->addFailedToOpenHandler([self](const adsdk::AdError& error) {
    engine::Log::error("Rewarded ad failed to open full screen content with error : " +
                       Outside(error.toString()));
    (*self)->LoadRewardedAd();
  });
}

// ---- showing ----

void GoogleMobAds::ShowRewardedAd() {
  if (!admobInitialized && Sdk().consent().canRequestAds()) InitializeAdmob();
  if (rewardedAd_ && rewardedAd_->canShowAd()) {
    // The reward is only logged here; `AdsManager` pays out by itself as soon as this call
    // returns.
    rewardedAd_->show([](const adsdk::Reward& reward) {
      engine::Log::info(
          engine::formatText("Rewarded ad rewarded the user. Type: {0}.", Outside(reward.type)));
    });
  }
}

// `callback` runs if the ad reports a reward, possibly long after this returns, so the lambda
// keeps a copy. `callback2` runs before this returns, whether or not an ad was there. Either may
// be empty.
void GoogleMobAds::ShowRewardedAd(std::function<void()> callback, std::function<void()> callback2) {
  if (rewardedAd_ && rewardedAd_->canShowAd()) {
    rewardedAd_->show([callback](const adsdk::Reward&) {
      if (callback) callback();
    });
  }
  if (callback2) callback2();
}

// The privacy options form opens only after the required consent step has ended without an error.
// The callbacks use nothing of the component, so they need no `SelfRef`.
void GoogleMobAds::ShowConsent() {
  Sdk().consent().loadAndShowConsentFormIfRequired(
      [](const std::optional<adsdk::FormError>& error) {
        if (error) {
          engine::Log::error("Error showing privacy options form with error: " +
                             Outside(error->message));
          return;
        }
        Sdk().consent().showPrivacyOptionsForm(
            [](const std::optional<adsdk::FormError>& formError) {
              if (formError) {
                engine::Log::error("Error showing privacy options form with error: " +
                                   Outside(formError->message));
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
  // A reference and not a copy, so endpoints set during the first wait already apply to the second
  // request.
  const Endpoints& where = GetEndpoints();

  const ReleasedOnExit echo{shared, client.get(where.publicIpEchoUrl)};
  co_await client.untilDone(echo.request);
  // Every early end of this routine leaves `isEU` as it was.
  if (Failed(*echo.request)) {
    engine::Log::error("EU detection: the public IP request failed: " + FailureText(*echo.request));
    co_return;
  }
  // The echo reply is outside input: only an IP address goes into the next
  // address, and only in its canonical form.
  const std::optional<std::string> address = IpEchoReply::CanonicalAddress(echo.request->body());
  if (!address) {
    engine::Log::error("EU detection: the public IP reply was not an IP address: \"" +
                       engine::OutsideText::ForLog(echo.request->body()) + "\"");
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
  engine::Log::info("Zone " + Outside(data.country_name.value_or("")) + " " + Outside(code));
  // The comparison is exact, case included. A code that is not in the list does not set `isEU`
  // back to false.
  for (const std::string_view member : EU_ISO) {
    if (member == code) {
      isEU = true;
      break;
    }
  }
}

}  // namespace game
