#include "game/GameRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <thread>

#include "ads/ANRSupervisorManager.h"
#include "ads/GoogleMobAds.h"
#include "callerid/CallerIdSdkBridge.h"
#include "callerid/ConfigDTOReader.h"
#include "callerid/SyncMeController.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "game/SceneCatalogue.h"
#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/EventLogAnalytics.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/engine/WorldLog.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SqliteIntStore.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// An address on this machine: its answers can wait for the simulated clock.
bool IsLoopbackAddress(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string_view rest = std::string_view(url).substr(scheme + 3);
  for (const std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    if (rest.starts_with(host) &&
        (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace

class GameRunner::ErrorCounter final : public engine::LogSink {
 public:
  explicit ErrorCounter(bool android) : android_(android) {}

  void write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error && !IsExpectedError(entry, android_)) ++count_;
  }
  int count() const { return count_.load(); }

 private:
  const bool android_;
  std::atomic<int> count_{0};
};

bool GameRunner::IsExpectedError(const engine::LogEntry& entry, bool android) {
  return !android && entry.message == ANRSupervisorManager::kNotInitialized;
}

GameRunner::GameRunner(Settings settings, ServiceClock clock)
    : settings_(std::move(settings)),
      clock_(clock == ServiceClock::Simulated ? std::make_shared<engine::SimulatedClock>()
                                              : nullptr),
      errors_(std::make_shared<ErrorCounter>(settings_.engine.platform ==
                                             engine::RuntimePlatform::Android)) {
  // The caller-ID client configuration ships with the app; a broken one
  // stops start-up on every platform, so it is caught on the desktop too.
  ConfigDTOReader::LoadChecked(settings_.ResolvedCallerIdConfig());
  // The game's world comes first: everything below is kept in it (one per
  // engine, so another game on another thread has its own), and what the
  // save file says while it opens reaches this game's log.
  engine_ = std::make_unique<engine::Engine>(settings_.engine);
  engine_->log().addSink(errors_);
  settings_.ApplyFeedback();
  if (!settings_.logFile.empty()) {
    fileSink_ = std::make_shared<engine::FileLogSink>(settings_.logFile.string());
    engine_->log().addSink(fileSink_);
  }
  auto store = std::make_unique<engine::SqliteIntStore>(settings_.ResolvedSaveFile());
  if (settings_.saveSync) store->setSync(settings_.saveSync);
  durableStore_ = store->isDurable();
  saveProblem_ = store->problem();
  engine_->setStore(std::move(store));
  engine_->setSimulatedClock(clock_);
  try {
    analytics::AnalyticsService::install(
        std::make_shared<analytics::EventLogAnalytics>(settings_.ResolvedEventLog().string()));
  } catch (const std::exception& error) {
    engine::Log::warning(std::string(error.what()) + "; analytics events are kept in memory");
  }
  InstallAdsServices();
  kit::CombatHooks::install(std::make_shared<LevelHooks>());
  kit::PhysicsWorld::install(*engine_);
  SceneCatalogue::Register(*engine_, settings_.ResolvedLevelsDir());

  if (engine_->application().isAndroid())
    android_ = std::make_unique<AndroidHost>(*engine_, settings_, clock_);
  CallerIdSdkBridge::RegisterStartUp(*engine_);
  // Nothing else creates the app-not-responding supervisor: without this
  // step it would never watch an ad showing, and every showing would log
  // that it is not initialised.
  engine_->beforeFirstSceneLoad().add(engine::Callback<>(this, "supervisor", [this] {
    if (engine_->application().isAndroid()) ANRSupervisorManager::Initialize();
  }));
}

GameRunner::~GameRunner() {
  android_.reset();
  // The HTTP client, the ads SDK, the game's hooks and the analytics service
  // were installed in the engine's world and go with it, after its objects:
  // its routines hand their requests back on the way out. The game's log
  // goes with it too.
  engine_.reset();
  webServices_.reset();
  adsSdk_.reset();
}

void GameRunner::InstallAdsServices() {
  const Settings::Ads& ads = settings_.ads;
  net::HttpClient::install(std::make_shared<net::HttpClient>(
      net::HttpClient::Options{.connectTimeoutSeconds = ads.httpConnectTimeoutSeconds,
                               .totalTimeoutSeconds = ads.httpTimeoutSeconds,
                               .clock = clock_}));
  GoogleMobAds::Endpoints endpoints{ads.adUnitId, ads.publicIpEchoUrl, ads.geolocationBaseUrl};
  for (const std::string& address : {endpoints.publicIpEchoUrl, endpoints.geolocationBaseUrl}) {
    if (!address.empty() && !IsLoopbackAddress(address)) realAddresses_.push_back(address);
  }
  if (endpoints.publicIpEchoUrl.empty() || endpoints.geolocationBaseUrl.empty()) {
    webServices_ = std::make_unique<SimulatedWebServices>(ads);
    if (endpoints.publicIpEchoUrl.empty())
      endpoints.publicIpEchoUrl = webServices_->publicIpEchoUrl();
    if (endpoints.geolocationBaseUrl.empty()) {
      endpoints.geolocationBaseUrl = webServices_->geolocationBaseUrl();
    }
  }
  GoogleMobAds::SetEndpoints(std::move(endpoints));

  adsdk::SimulatedAdsOptions sdk;
  sdk.clock = clock_;
  sdk.initDelaySeconds = ads.initDelaySeconds;
  for (auto& [name, adapter] : sdk.adapters) {
    (void)name;
    adapter.state = ads.adaptersReady ? adsdk::AdapterState::Ready : adsdk::AdapterState::NotReady;
  }
  sdk.loadLatencySeconds = ads.loadLatencySeconds;
  sdk.fillRate = ads.fillRate;
  sdk.randomSeed = settings_.engine.randomSeed;
  sdk.showSeconds = ads.showSeconds;
  sdk.showClock = ads.showInGameTime ? adsdk::SimulatedAdsOptions::Clock::Game
                                     : adsdk::SimulatedAdsOptions::Clock::Real;
  sdk.infoUpdateSucceeds = ads.consentInfoUpdateSucceeds;
  sdk.formRequired = ads.consentFormRequired;
  sdk.formSucceeds = ads.consentFormSucceeds;
  sdk.canRequestAds = ads.canRequestAds;
  sdk.privacyFormSucceeds = ads.privacyFormSucceeds;
  sdk.callbackDelaySeconds = ads.consentDelaySeconds;
  adsSdk_ = std::make_shared<adsdk::SimulatedMobileAds>(engine_->sharedDispatcher(), sdk);
  adsdk::MobileAds::install(adsSdk_);
}

std::string GameRunner::InexactNote() const {
  if (!clock_ || realAddresses_.empty()) return "";
  std::string note = "web services: real HTTP to";
  for (const std::string& address : realAddresses_) note += " " + address;
  return note + " cannot keep the simulated clock; this run is not exact";
}

void GameRunner::WaitForServices(std::chrono::milliseconds limit) {
  if (clock_) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  const auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  };
  net::HttpClient& http = net::HttpClient::current();
  // An answer may start more work elsewhere: wait until all are quiet at once.
  for (int pass = 0; pass < 3 && Clock::now() < deadline; ++pass) {
    bool quiet = adsSdk_->waitForIdle(std::chrono::milliseconds(0));
    if (android_)
      quiet = android_->callerIdSdk().waitForIdle(std::chrono::milliseconds(0)) && quiet;
    quiet = quiet && http.activeTransfers() == 0;
    if (quiet) return;
    adsSdk_->waitForIdle(left());
    if (android_) android_->callerIdSdk().waitForIdle(left());
    while (http.activeTransfers() > 0 && Clock::now() < deadline) {
      http.poll();
      if (http.activeTransfers() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

int GameRunner::errorCount() const {
  return errors_->count();
}

}  // namespace game
