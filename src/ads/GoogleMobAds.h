// The one component that talks to the rewarded-ads SDK and its consent
// service. On its first frame it switches the SDK's events to the main
// thread, publishes itself as `instance`, asks for the consent status (which
// leads to the consent form where required and then to the SDK's
// initialisation), starts the EU detection and keeps its object across
// loads. It keeps one rewarded ad loaded, shows it on request and loads the
// next one after each showing; it also opens the privacy options form.
//
// One per game (its statics are the game's, one per engine): nothing guards
// against a second copy, so the scene content makes it once. Main thread
// only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace engine {
class TimedRoutine;
}

namespace adsdk {
class RewardedAd;
struct AdError;
struct FormError;
struct InitializationStatus;
}  // namespace adsdk

namespace game {

class GoogleMobAds final : public engine::Component {
 public:
  GoogleMobAds() = default;
  GoogleMobAds(const GoogleMobAds&) = default;

  // The shared instance: set on the first frame, never cleared.
  static inline engine::WorldLocal<engine::Ref<GoogleMobAds>> instance;
  // The EU member states, ISO 3166-1 alpha-3, in this order.
  static constexpr std::array<std::string_view, 27> EU_ISO{
      "AUT", "BEL", "BGR", "HRV", "CYP", "CZE", "DNK", "EST", "FIN",
      "FRA", "DEU", "GRC", "HUN", "IRL", "ITA", "LVA", "LTU", "LUX",
      "MLT", "NLD", "POL", "PRT", "ROU", "SVK", "SVN", "ESP", "SWE"};
  // Set once the device's country is found in `EU_ISO`; never set back.
  static inline engine::WorldLocal<bool> isEU{false};
  // True once an initialisation of the SDK has completed; never set back.
  static inline engine::WorldLocal<bool> admobInitialized{false};

  // The game's addresses and ad unit, from the settings (checked there).
  struct Endpoints {
    std::string adUnitId = "ca-app-pub-7310426158302947/4813920576";
    std::string publicIpEchoUrl;     // the whole reply body is the public IP address
    std::string geolocationBaseUrl;  // ends in "/"; + address + "/json/"
  };
  static void SetEndpoints(Endpoints endpoints);
  static const Endpoints& GetEndpoints();
  // Whether `id` has the form "ca-app-pub-" + 16 digits + "/" + 10 digits.
  static bool IsAdUnitId(std::string_view id);

  // The consent form if still required, then the privacy options form.
  void ShowConsent();
  // Shows the loaded ad; the reward only logs. Returns at once.
  void ShowRewardedAd();
  // Shows the loaded ad: `callback` when the reward is earned, `callback2`
  // right after the show request (also when no ad could be shown).
  void ShowRewardedAd(std::function<void()> callback, std::function<void()> callback2);
  // Destroys the held ad and loads a new one.
  void LoadRewardedAd();
  // The EU detection routine.
  static engine::TimedRoutine SetCountry();

  // The ad ready to show, if any.
  const std::shared_ptr<adsdk::RewardedAd>& rewardedAd() const { return rewardedAd_; }

 protected:
  void onFirstFrame() override;

 private:
  void OnConsentInfoUpdated(const std::optional<adsdk::FormError>& consentError);
  void InitializeAdmob();
  void OnInitialized(const adsdk::InitializationStatus& status);
  void OnAdLoaded(std::shared_ptr<adsdk::RewardedAd> ad,
                  const std::optional<adsdk::AdError>& error);
  void RegisterReloadHandler(const std::shared_ptr<adsdk::RewardedAd>& ad);

  std::string _adUnitId = GetEndpoints().adUnitId;
  std::shared_ptr<adsdk::RewardedAd> rewardedAd_;
};

}  // namespace game
