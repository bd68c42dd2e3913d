/*
 * Assembles a playable game in one process and runs it without a screen. The constructor puts the
 * log, save store, engine, analytics, ads and web services in place, and the destructor takes them
 * down in a fixed order, because several are installed process-wide. RunHeadless starts the
 * engine, so it comes before PlayFirstLevel and PlayLevel, which look up the interface root and
 * then share FightLoadedLevel. One choice runs through the whole code: a non-null `clock_` puts
 * the engine, HTTP client and ads SDK on a simulated clock, while null leaves them on real time.
 */
#include "app/GameRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <thread>

#include "ads/ANRSupervisorManager.h"
#include "ads/GoogleMobAds.h"
#include "app/HeadlessBot.h"
#include "app/SceneCatalogue.h"
#include "callerid/CallerIdSdkBridge.h"
#include "callerid/ConfigDTOReader.h"
#include "callerid/SyncMeController.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/EventLogAnalytics.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SimulatedClock.h"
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
  // An address without a scheme counts as not local, so InstallAdsServices lists it among the real
  // ones.
  if (scheme == std::string::npos) return false;
  const std::string_view rest = std::string_view(url).substr(scheme + 3);
  for (const std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    // The character after the host must end the name: "localhost", "localhost:8080" and
    // "localhost/ip" match, while "localhosting" goes on with an "i" and does not.
    if (rest.starts_with(host) &&
        (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Counts the error entries that a run should not produce. The log and the runner share it, and the
// runner reads the total for its reports and return values.
class GameRunner::ErrorCounter final : public engine::LogSink {
 public:
  explicit ErrorCounter(bool android) : android_(android) {}

  void write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error && !IsExpectedError(entry, android_)) ++count_;
  }
  int count() const { return count_.load(); }

 private:
  const bool android_;
  // Atomic, so an entry may be written on one thread while another reads the count, without a
  // lock.
  std::atomic<int> count_{0};
};

// Off Android the start-up step skips ANRSupervisorManager::Initialize, so its "not initialised"
// message is normal there and is left out of the count. On Android the same message means that
// step did not do its work, and it counts. The whole text must match, not a part of it.
bool GameRunner::IsExpectedError(const engine::LogEntry& entry, bool android) {
  return !android && entry.message == ANRSupervisorManager::kNotInitialized;
}

// `errors_` reads the platform from `settings_`, not from the moved-from parameter, so `settings_`
// must stay declared before it in the class: members are initialised in declaration order,
// whatever the order written here.
GameRunner::GameRunner(Settings settings, ServiceClock clock)
    : settings_(std::move(settings)),
      clock_(clock == ServiceClock::Simulated ? std::make_shared<engine::SimulatedClock>()
                                              : nullptr),
      errors_(std::make_shared<ErrorCounter>(settings_.engine.platform ==
                                             engine::RuntimePlatform::Android)) {
  // The caller-ID client configuration ships with the app; a broken one
  // stops start-up on every platform, so it is caught on the desktop too.
  ConfigDTOReader::LoadChecked(settings_.ResolvedCallerIdConfig());
  // Added after the configuration check: a constructor that throws runs no destructor, so a sink
  // added earlier would stay registered. Errors logged by the rest of the construction are already
  // counted.
  engine::Log::addSink(errors_);
  settings_.ApplyFeedback();
  if (!settings_.logFile.empty()) {
    fileSink_ = std::make_shared<engine::FileLogSink>(settings_.logFile.string());
    engine::Log::addSink(fileSink_);
  }
  // Durability and the problem text are read before the store moves into the engine; RunHeadless
  // prints them later.
  auto store = std::make_unique<engine::SqliteIntStore>(settings_.ResolvedSaveFile());
  durableStore_ = store->isDurable();
  saveProblem_ = store->problem();
  engine_ = std::make_unique<engine::Engine>(settings_.engine, std::move(store));
  engine_->setSimulatedClock(clock_);
  // Analytics is not worth stopping for: an exception from opening the event log becomes a
  // warning, which ErrorCounter does not count, and the run goes on.
  try {
    analytics::AnalyticsService::install(
        std::make_shared<analytics::EventLogAnalytics>(settings_.ResolvedEventLog().string()));
  } catch (const std::exception& error) {
    engine::Log::warning(std::string(error.what()) + "; analytics events are kept in memory");
  }
  // Needs the engine built above, whose dispatcher is handed to the ads SDK.
  InstallAdsServices();
  kit::CombatHooks::install(std::make_shared<LevelHooks>());
  kit::PhysicsWorld::install(*engine_);
  SceneCatalogue::Register(*engine_, settings_.ResolvedLevelsDir());

  // Stays null on the desktop; the other methods test this pointer before they touch the caller-ID
  // SDK.
  if (engine_->application().isAndroid())
    android_ = std::make_unique<AndroidHost>(*engine_, settings_, clock_);
  CallerIdSdkBridge::RegisterStartUp(*engine_);
  // Nothing else creates the app-not-responding supervisor: without this
  // step it would never watch an ad showing, and every showing would log
  // that it is not initialised.
  engine_->beforeFirstSceneLoad().add(engine::Callback<>(this, "supervisor", [this] {
    if (engine_->application().isAndroid()) ANRSupervisorManager::Initialize();
  }));
  driver_ = std::make_unique<GameDriver>(*this);
}

// Users go before what they use: the driver and the Android host before the engine, and the engine
// while the process-wide services are still installed. Each service is then uninstalled before the
// runner drops its own pointer to it.
GameRunner::~GameRunner() {
  driver_.reset();
  android_.reset();
  // The supervisor was created on the Java side that has just gone; a later
  // run in this process (a monkey's replay) creates it on its own.
  ANRSupervisorManager::JavaSideGone();
  engine_.reset();
  // After the engine: its routines hand their requests back on the way out.
  net::HttpClient::install(nullptr);
  webServices_.reset();
  adsdk::MobileAds::install(nullptr);
  adsSdk_.reset();
  kit::CombatHooks::install(nullptr);
  analytics::AnalyticsService::install(nullptr);
  // The sinks leave last, so messages logged during the teardown still reach the error count and
  // the log file.
  engine::Log::removeSink(errors_);
  if (fileSink_) engine::Log::removeSink(fileSink_);
}

// Installs the HTTP client, the endpoints and the simulated ads SDK from the settings, all on
// `clock_`.
void GameRunner::InstallAdsServices() {
  const Settings::Ads& ads = settings_.ads;
  net::HttpClient::install(std::make_shared<net::HttpClient>(
      net::HttpClient::Options{.connectTimeoutSeconds = ads.httpConnectTimeoutSeconds,
                               .totalTimeoutSeconds = ads.httpTimeoutSeconds,
                               .clock = clock_}));
  GoogleMobAds::Endpoints endpoints{ads.adUnitId, ads.publicIpEchoUrl, ads.geolocationBaseUrl};
  // Runs before the empty endpoints are filled in below, so the list holds configured addresses
  // and not those of the simulated services.
  for (const std::string& address : {endpoints.publicIpEchoUrl, endpoints.geolocationBaseUrl}) {
    if (!address.empty() && !IsLoopbackAddress(address)) realAddresses_.push_back(address);
  }
  // One simulated server object covers either gap, and a configured address is kept: with the echo
  // set and the geolocation empty, the echo goes to the configured address and the geolocation to
  // the simulation.
  if (endpoints.publicIpEchoUrl.empty() || endpoints.geolocationBaseUrl.empty()) {
    webServices_ = std::make_unique<SimulatedWebServices>(ads);
    if (endpoints.publicIpEchoUrl.empty())
      endpoints.publicIpEchoUrl = webServices_->publicIpEchoUrl();
    if (endpoints.geolocationBaseUrl.empty()) {
      endpoints.geolocationBaseUrl = webServices_->geolocationBaseUrl();
    }
  }
  // Must happen before a GoogleMobAds component is created, because each one copies the ad unit
  // into its own field at construction.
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
  // Takes the engine's seed, so one setting governs both.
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

// Empty unless a simulated clock meets at least one address beyond this machine, whose answers
// arrive in real time.
std::string GameRunner::InexactNote() const {
  if (!clock_ || realAddresses_.empty()) return "";
  std::string note = "web services: real HTTP to";
  for (const std::string& address : realAddresses_) note += " " + address;
  return note + " cannot keep the simulated clock; this run is not exact";
}

// Blocks the calling thread, on the real clock, until the services are idle or `limit` has passed;
// it does not report which. With a simulated clock it returns at once. SettleServices covers that
// case by running frames.
void GameRunner::WaitForServices(std::chrono::milliseconds limit) {
  if (clock_) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  // Clamped at zero, so a wait begun after the deadline gets no negative limit.
  const auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  };
  net::HttpClient& http = net::HttpClient::current();
  // An answer may start more work elsewhere: wait until all are quiet at once.
  for (int pass = 0; pass < 3 && Clock::now() < deadline; ++pass) {
    // A zero limit makes this a probe. Only when SDKs and transfers are all idle in the same pass
    // does the method return early; otherwise it waits for each in turn and probes again, in at
    // most three passes.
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

// Returns the number of unexpected errors since construction. The count printed after the menu
// frames can be lower, because settling the services runs more frames that may log errors.
int GameRunner::RunHeadless(int menuFrames, std::ostream& out) {
  engine::Engine& host = *engine_;
  const engine::Application& app = host.application();
  out << "Stage Strike " << app.versionName() << " (" << app.identifier() << ") on "
      << (app.isAndroid() ? "android" : "desktop") << "\n";
  out << "save file: " << settings_.ResolvedSaveFile().string()
      << (durableStore_ ? ""
                        : " (unusable: " + saveProblem_ + "; this run keeps its data in memory)")
      << "\n";
  out << "build list: " << host.scenes().sceneCountInBuild() << " scene(s):";
  for (int i = 0; i < host.scenes().sceneCountInBuild(); ++i) {
    out << " " << i << "=\"" << host.scenes().nameOfBuildIndex(i) << "\"";
  }
  out << "\n";
  out << "start-up: " << host.beforeFirstSceneLoad().size() << " step(s) before the first scene\n";
  if (const std::string note = InexactNote(); !note.empty()) out << note << "\n";

  host.start();
  const engine::Scene first = host.scenes().activeScene();
  out << "first scene: \"" << first.name << "\" (build index " << first.buildIndex << "), "
      << host.livingObjectCount() << " object(s), " << host.livingComponentCount()
      << " component(s)\n";

  driver_->Frames(menuFrames);
  out << "ran " << menuFrames << " frame(s): " << host.time().time() << " s of game time, "
      << host.livingObjectCount() << " object(s) alive, " << errors_->count()
      << " error(s) logged\n";
  SettleServices(out);
  return errors_->count();
}

void GameRunner::SettleServices(std::ostream& out) {
  // The headless frames run faster than the clock: give the SDKs and the web
  // services the time a player would spend in the menu, one frame at a
  // time, until nothing is on its way to the game any more: at most 10 s of
  // the services' clock (simulated or real).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Ten seconds on from the current simulated time: a clock at 12.5 gives 22.5. Without a
  // simulated clock the value is unused and `timeLeft` compares the real deadline.
  const double simulatedDeadline = clock_ ? clock_->seconds() + 10.0 : 0.0;
  const auto timeLeft = [&] {
    return clock_ ? clock_->seconds() < simulatedDeadline
                  : std::chrono::steady_clock::now() < deadline;
  };
  // The dispatcher is asked last: an SDK that has just gone idle may have left a callback there,
  // and the game has not seen the answer until a frame runs it.
  const auto quiet = [this] {
    return adsSdk_->waitForIdle(std::chrono::milliseconds(5)) &&
           (!android_ || android_->callerIdSdk().waitForIdle(std::chrono::milliseconds(5))) &&
           net::HttpClient::current().activeTransfers() == 0 &&
           engine_->dispatcher().pendingCount() == 0;
  };
  // Quiet is tested before the time, so an idle game runs no extra frame, and work that finishes
  // in the last frame still counts as settled.
  bool settled = false;
  while (!(settled = quiet()) && timeLeft()) driver_->Frame();
  if (!settled) out << "the SDKs were still busy after 10 s\n";

  const bool loaded = GoogleMobAds::instance && GoogleMobAds::instance->rewardedAd();
  out << "ads: SDK " << (GoogleMobAds::admobInitialized ? "initialised" : "not initialised") << ", "
      << (loaded ? "a rewarded ad is loaded" : "no rewarded ad loaded") << "; "
      << (GoogleMobAds::isEU ? "the device is in the EU" : "the device is not in the EU") << "\n";
  if (!android_) return;
  const javaside::CallerIdSdkState state = android_->callerIdSdk().state();
  out << "caller-ID: setup " << (state.setupDone ? "done" : "not done") << ", "
      << (state.registered ? "registered" : "not registered") << "; rewards "
      << (SyncMeController::IsSyncMeSetupDone() && !SyncMeController::AdsDisabled()
              ? "come without ads"
              : "need an ad")
      << "\n";
}

// Needs a started engine, since the interface root comes with the scene. Either branch just asks
// for a level; FightLoadedLevel runs the frames that load and play it.
bool GameRunner::PlayFirstLevel(double maxSeconds, std::ostream& out) {
  auto ui = Locator::Get<UIManager>();
  if (!ui) {
    out << "no interface root: nothing to play\n";
    return false;
  }
  // Zero stands for a player who has not played yet.
  if (StoredKeys::FirstTimePlaying.Read() == 0) {
    ui->PlayButtonLoadScene();
    out << "Play pressed (first time: straight to the first level)\n";
  } else {
    // A returning player's Play opens the level select; the demo picks the
    // first level there, as its button does.
    ui->LoadLevelWithName("Level1");
    out << "Play pressed before: the first level chosen, as on the level select\n";
  }
  return FightLoadedLevel(maxSeconds, out).won;
}

GameRunner::LevelRun GameRunner::PlayLevel(Levels level, double maxSeconds, std::ostream& out) {
  auto ui = Locator::Get<UIManager>();
  if (!ui) {
    out << "no interface root: nothing to play\n";
    return {};
  }
  ui->LoadLevelWithName(LevelName(level));
  out << LevelName(level) << " chosen, as on the level select\n";
  return FightLoadedLevel(maxSeconds, out);
}

// Plays the level already asked for and reports it. Without a level controller or player it
// returns a default LevelRun.
GameRunner::LevelRun GameRunner::FightLoadedLevel(double maxSeconds, std::ostream& out) {
  engine::Engine& host = *engine_;
  const std::string from = host.scenes().activeScene().name;
  const double start = host.time().time();
  // The load is recognised by a change of scene name, so the level must differ from the active
  // scene. Past the limit of 10 the method goes on with whatever scene is active, and the check
  // for a controller and player decides.
  driver_->RunUntil([&] { return host.scenes().activeScene().name != from; }, 10.0);
  const std::string level = host.scenes().activeScene().name;
  // The fixed two-decimal format stays set on the stream, so the level time and health below, and
  // what the caller prints afterwards, use it too.
  out << "loaded \"" << level << "\" after " << std::fixed << std::setprecision(2)
      << host.time().time() - start << " s\n";

  auto manager = Locator::Get<GameManager>();
  kit::CharacterDriver* player = driver_->Player();
  if (!manager || !player) {
    out << "\"" << level << "\" has no level controller or player: nothing to fight\n";
    return {};
  }
  HeadlessBot bot;
  LevelRun run;
  // A dead player ends the fight: the bot does not take the revive offer.
  const GameDriver::LevelReading end =
      driver_->FightLevel(bot, maxSeconds, run.clearSeconds, [&] { return !player->isAlive; });
  out << (end.complete ? "level complete" : "level not finished") << " after " << end.timer
      << " s of level time: " << end.enemiesLeft << " enemy(ies) left, " << end.shots
      << " shot(s) fired, " << bot.weaponSwitches() << " weapon switch(es), player health "
      << end.health << "\n";
  if (end.complete) {
    out << "stars: " << manager->earnedStars << " newly earned, record "
        << StoredKeys::LevelStars(manager->levelName).Read() << " for " << level << "\n";
  }
  out << "events logged to " << settings_.ResolvedEventLog().string() << "; " << errors_->count()
      << " error(s) logged\n";
  run.won = end.complete;
  // An unfinished level reports no clear time, whatever the fight left in the field.
  if (!run.won) run.clearSeconds = 0.0f;
  run.enemiesLeft = end.enemiesLeft;
  run.playerHealth = end.health;
  // The rating for this fight's time, not the newly earned count printed above; the two can differ
  // when a level is won again.
  run.stars = run.won ? end.starsForTime : 0;
  return run;
}

}  // namespace game
