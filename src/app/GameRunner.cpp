#include "app/GameRunner.h"

#include <atomic>
#include <chrono>
#include <iomanip>
#include <ostream>

#include "ads/ANRSupervisorManager.h"
#include "app/HeadlessBot.h"
#include "app/SceneCatalogue.h"
#include "callerid/CallerIdSdkBridge.h"
#include "callerid/ConfigDTOReader.h"
#include "callerid/SyncMeController.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/EventLogAnalytics.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/storage/SqliteIntStore.h"
#include "ui/UIManager.h"

namespace game {

class GameRunner::ErrorCounter final : public engine::LogSink {
 public:
  void write(const engine::LogEntry& entry) override {
    if (entry.level == engine::LogLevel::Error) ++count_;
  }
  int count() const { return count_.load(); }

 private:
  std::atomic<int> count_{0};
};

GameRunner::GameRunner(Settings settings)
    : settings_(std::move(settings)), errors_(std::make_shared<ErrorCounter>()) {
  // The caller-ID client configuration ships with the app; a broken one
  // stops start-up on every platform, so it is caught on the desktop too.
  ConfigDTOReader::LoadChecked(settings_.ResolvedCallerIdConfig());
  engine::Log::addSink(errors_);
  settings_.ApplyFeedback();
  if (!settings_.logFile.empty()) {
    fileSink_ = std::make_shared<engine::FileLogSink>(settings_.logFile.string());
    engine::Log::addSink(fileSink_);
  }
  auto store = std::make_unique<engine::SqliteIntStore>(settings_.ResolvedSaveFile());
  durableStore_ = store->isDurable();
  engine_ = std::make_unique<engine::Engine>(settings_.engine, std::move(store));
  try {
    analytics::AnalyticsService::install(
        std::make_shared<analytics::EventLogAnalytics>(settings_.ResolvedEventLog().string()));
  } catch (const std::exception& error) {
    engine::Log::warning(std::string(error.what()) + "; analytics events are kept in memory");
  }
  kit::CombatHooks::install(std::make_shared<LevelHooks>());
  kit::PhysicsWorld::install(*engine_);
  SceneCatalogue::Register(*engine_);

  if (engine_->application().isAndroid())
    android_ = std::make_unique<AndroidHost>(*engine_, settings_);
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
  engine_.reset();
  kit::CombatHooks::install(nullptr);
  analytics::AnalyticsService::install(nullptr);
  engine::Log::removeSink(errors_);
  if (fileSink_) engine::Log::removeSink(fileSink_);
}

int GameRunner::errorCount() const {
  return errors_->count();
}

int GameRunner::RunHeadless(int menuFrames, std::ostream& out) {
  engine::Engine& host = *engine_;
  const engine::Application& app = host.application();
  out << "Stage Strike " << app.versionName() << " (" << app.identifier() << ") on "
      << (app.isAndroid() ? "android" : "desktop") << "\n";
  out << "save file: " << settings_.ResolvedSaveFile().string()
      << (durableStore_ ? "" : " (unusable: this run keeps its data in memory)") << "\n";
  out << "build list: " << host.scenes().sceneCountInBuild() << " scene(s):";
  for (int i = 0; i < host.scenes().sceneCountInBuild(); ++i) {
    out << " " << i << "=\"" << host.scenes().nameOfBuildIndex(i) << "\"";
  }
  out << "\n";
  out << "start-up: " << host.beforeFirstSceneLoad().size() << " step(s) before the first scene\n";

  host.start();
  const engine::Scene first = host.scenes().activeScene();
  out << "first scene: \"" << first.name << "\" (build index " << first.buildIndex << "), "
      << host.livingObjectCount() << " object(s), " << host.livingComponentCount()
      << " component(s)\n";

  host.runFrames(menuFrames);
  out << "ran " << menuFrames << " frame(s): " << host.time().time() << " s of game time, "
      << host.livingObjectCount() << " object(s) alive, " << errors_->count()
      << " error(s) logged\n";
  if (android_) ReportCallerId(out);
  return errors_->count();
}

void GameRunner::ReportCallerId(std::ostream& out) {
  // The headless frames run faster than the clock: give the SDK the real
  // time a player would spend on its setup screens, then one frame for its
  // answer to reach the game.
  javaside::CallerIdSdkSimulation& sdk = android_->callerIdSdk();
  const bool answered = sdk.waitForIdle(std::chrono::seconds(10));
  engine_->tick();
  const javaside::CallerIdSdkState state = sdk.state();
  out << "caller-ID: " << (answered ? "" : "the SDK has not answered yet; ") << "setup "
      << (state.setupDone ? "done" : "not done") << ", "
      << (state.registered ? "registered" : "not registered") << "; rewards "
      << (SyncMeController::IsSyncMeSetupDone() && !SyncMeController::AdsDisabled()
              ? "come without ads"
              : "need an ad")
      << "\n";
}

bool GameRunner::PlayFirstLevel(double maxSeconds, std::ostream& out) {
  engine::Engine& host = *engine_;
  auto ui = Locator::Get<UIManager>();
  if (!ui) {
    out << "no interface root: nothing to play\n";
    return false;
  }
  if (StoredKeys::FirstTimePlaying.Read() == 0) {
    ui->PlayButtonLoadScene();
    out << "Play pressed (first time: straight to the first level)\n";
  } else {
    // A returning player's Play opens the level select; the demo picks the
    // first level there, as its button does.
    ui->LoadLevelWithName("Level1");
    out << "Play pressed before: the first level chosen, as on the level select\n";
  }
  const double start = host.time().time();
  while (host.scenes().activeScene().name == "menu" && host.time().time() - start < 10.0) {
    host.tick();
  }
  const std::string level = host.scenes().activeScene().name;
  out << "loaded \"" << level << "\" after " << std::fixed << std::setprecision(2)
      << host.time().time() - start << " s\n";

  auto manager = Locator::Get<GameManager>();
  auto player = Locator::Get<kit::CharacterDriver>();
  if (!manager || !player) {
    out << "\"" << level << "\" has no level controller or player: nothing to fight\n";
    return false;
  }
  HeadlessBot bot;
  const double fightStart = host.time().time();
  while (!ui->LevelComplete()->activeSelf() && host.time().time() - fightStart < maxSeconds) {
    bot.Steer(host);
    host.tick();
  }
  const bool won = ui->LevelComplete()->activeSelf();
  long long shots = 0;
  for (const auto& slot : player->weapons) {
    if (auto gun = slot.gun()) shots += gun->shotsFired();
  }
  auto vitality = player->gameObject().getComponent<kit::CharacterVitality>();
  out << (won ? "level complete" : "level not finished") << " after " << manager->timer
      << " s of level time: " << manager->enemyCount << " enemy(ies) left, " << shots
      << " shot(s) fired, " << bot.weaponSwitches() << " weapon switch(es), player health "
      << (vitality ? vitality->health : 0.0f) << "\n";
  if (won) {
    out << "stars: " << manager->earnedStars << " newly earned, record "
        << StoredKeys::LevelStars(manager->levelName).Read() << " for " << level << "\n";
  }
  out << "events logged to " << settings_.ResolvedEventLog().string() << "; " << errors_->count()
      << " error(s) logged\n";
  return won;
}

}  // namespace game
