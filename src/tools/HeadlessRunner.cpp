/*
 * Boots the game headless, plays levels with a bot and writes a plain-text report along the way.
 * RunHeadless comes first: it starts the engine, runs the menu's frames and lets pending service
 * work finish. PlayFirstLevel and PlayLevel then ask the interface for a level and hand over to
 * FightLoadedLevel, which waits for the scene to change, runs the fight and turns the last reading
 * into a LevelRun. The frames these methods run go through driver_, so its hook and its pacing
 * apply to them too.
 */
#include "tools/HeadlessRunner.h"

#include <chrono>
#include <iomanip>
#include <ostream>

#include "ads/GoogleMobAds.h"
#include "callerid/SyncMeController.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "level/GameManager.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/net/HttpClient.h"
#include "tools/HeadlessBot.h"
#include "ui/UIManager.h"

namespace game {

// The driver only stores the reference, so it can be given this object while it is still being
// built.
HeadlessRunner::HeadlessRunner(Settings settings, ServiceClock clock)
    : GameRunner(std::move(settings), clock), driver_(*this) {}

int HeadlessRunner::RunHeadless(int menuFrames, std::ostream& out) {
  engine::Engine& host = engine();
  const engine::Application& app = host.application();
  out << "Stage Strike " << app.versionName() << " (" << app.identifier() << ") on "
      << engine::nameOf(app.platform()) << "\n";
  out << "save file: " << settings().ResolvedSaveFile().string()
      << (durableStore() ? ""
                         : " (unusable: " + saveProblem() + "; this run keeps its data in memory)")
      << "\n";
  out << "build list: " << host.scenes().sceneCountInBuild() << " scene(s):";
  for (int i = 0; i < host.scenes().sceneCountInBuild(); ++i) {
    out << " " << i << "=\"" << host.scenes().nameOfBuildIndex(i) << "\"";
  }
  out << "\n";
  out << "start-up: " << host.beforeFirstSceneLoad().size() << " step(s) before the first scene\n";
  if (const std::string note = InexactNote(); !note.empty()) out << note << "\n";

  // The lines above are written before the start, so the report has the save file and build list
  // even if start-up fails.
  host.start();
  const engine::Scene first = host.scenes().activeScene();
  out << "first scene: \"" << first.name << "\" (build index " << first.buildIndex << "), "
      << host.livingObjectCount() << " object(s), " << host.livingComponentCount()
      << " component(s)\n";

  driver_.Frames(menuFrames);
  out << "ran " << menuFrames << " frame(s): " << host.time().time() << " s of game time, "
      << host.livingObjectCount() << " object(s) alive, " << errorCount() << " error(s) logged\n";
  SettleServices(out);
  // Counted again after the settling frames, so the result can be higher than the number printed
  // for the menu's frames.
  return errorCount();
}

void HeadlessRunner::SettleServices(std::ostream& out) {
  // The headless frames run faster than the clock: give the SDKs and the web
  // services the time a player would spend in the menu, one frame at a
  // time, until nothing is on its way to the game any more: at most 10 s of
  // the services' clock (simulated or real).
  const std::shared_ptr<engine::SimulatedClock>& clock = simulatedClock();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Follows the simulated clock when there is one: at 3 s on that clock the limit is 13 s, however
  // little real time the frames take.
  const double simulatedDeadline = clock ? clock->seconds() + 10.0 : 0.0;
  const auto timeLeft = [&] {
    return clock ? clock->seconds() < simulatedDeadline
                 : std::chrono::steady_clock::now() < deadline;
  };
  // The checks stop at the first that finds work under way. Without an Android side the caller-ID
  // check is passed over, or the game could not count as quiet there.
  const auto quiet = [this] {
    return adsSdk().waitForIdle(std::chrono::milliseconds(5)) &&
           (!android() || android()->callerIdSdk().waitForIdle(std::chrono::milliseconds(5))) &&
           net::HttpClient::current().activeTransfers() == 0 &&
           engine().dispatcher().pendingCount() == 0;
  };
  // Quiet is asked before the time, so an idle game runs no frame, and work that ends in the last
  // allowed frame still counts as settled.
  bool settled = false;
  while (!(settled = quiet()) && timeLeft()) driver_.Frame();
  if (!settled) out << "the SDKs were still busy after 10 s\n";

  const bool loaded = GoogleMobAds::instance && GoogleMobAds::instance->rewardedAd();
  out << "ads: SDK " << (GoogleMobAds::admobInitialized ? "initialised" : "not initialised") << ", "
      << (loaded ? "a rewarded ad is loaded" : "no rewarded ad loaded") << "; "
      << (GoogleMobAds::isEU ? "the device is in the EU" : "the device is not in the EU") << "\n";
  if (!android()) return;
  const javaside::CallerIdSdkState state = android()->callerIdSdk().state();
  out << "caller-ID: setup " << (state.setupDone ? "done" : "not done") << ", "
      << (state.registered ? "registered" : "not registered") << "; rewards "
      << (SyncMeController::IsSyncMeSetupDone() && !SyncMeController::AdsDisabled()
              ? "come without ads"
              : "need an ad")
      << "\n";
}

bool HeadlessRunner::PlayFirstLevel(double maxSeconds, std::ostream& out) {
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
  return FightLoadedLevel(maxSeconds, out).won;
}

HeadlessRunner::LevelRun HeadlessRunner::PlayLevel(Levels level, double maxSeconds,
                                                   std::ostream& out) {
  auto ui = Locator::Get<UIManager>();
  if (!ui) {
    out << "no interface root: nothing to play\n";
    // A default LevelRun reads as a lost fight with no time and no stars, so callers need no
    // separate error case.
    return {};
  }
  ui->LoadLevelWithName(LevelName(level));
  out << LevelName(level) << " chosen, as on the level select\n";
  return FightLoadedLevel(maxSeconds, out);
}

HeadlessRunner::LevelRun HeadlessRunner::FightLoadedLevel(double maxSeconds, std::ostream& out) {
  engine::Engine& host = engine();
  // Arrival is told by a change of name, so this must be read before any frame runs, and the level
  // must differ from the scene it is chosen from.
  const std::string from = host.scenes().activeScene().name;
  const double start = host.time().time();
  // The result is not tested: after 10 s without a change the run goes on with the old scene, and
  // the check for a level controller and a player decides whether there is a fight.
  driver_.RunUntil([&] { return host.scenes().activeScene().name != from; }, 10.0);
  const std::string level = host.scenes().activeScene().name;
  // The fixed format with two decimals stays set on the stream, so the level time and the health
  // printed further down follow it too.
  out << "loaded \"" << level << "\" after " << std::fixed << std::setprecision(2)
      << host.time().time() - start << " s\n";

  auto manager = Locator::Get<GameManager>();
  kit::CharacterDriver* player = driver_.Player();
  if (!manager || !player) {
    out << "\"" << level << "\" has no level controller or player: nothing to fight\n";
    return {};
  }
  // A new bot for each fight, as its counters and its note that no pickups are left must not carry
  // over. It keeps the default stance, Fight, and a health share of 0, so it never walks to a
  // pickup.
  HeadlessBot bot;
  LevelRun run;
  // A dead player ends the fight: the bot does not take the revive offer.
  const GameDriver::LevelReading end =
      driver_.FightLevel(bot, maxSeconds, run.clearSeconds, [&] { return !player->isAlive; });
  out << (end.complete ? "level complete" : "level not finished") << " after " << end.timer
      << " s of level time: " << end.enemiesLeft << " enemy(ies) left, " << end.shots
      << " shot(s) fired, " << bot.weaponSwitches() << " weapon switch(es), player health "
      << end.health << "\n";
  if (end.complete) {
    out << "stars: " << manager->earnedStars << " newly earned, record "
        << StoredKeys::LevelStars(manager->levelName).Read() << " for " << level << "\n";
  }
  out << "events logged to " << settings().ResolvedEventLog().string() << "; " << errorCount()
      << " error(s) logged\n";
  run.won = end.complete;
  // The time can run out between the last kill and the panel. FightLevel then returns a clear
  // time, say 58 s, for a level that was not won; it is dropped to keep 0 for such runs.
  if (!run.won) run.clearSeconds = 0.0f;
  run.enemiesLeft = end.enemiesLeft;
  run.playerHealth = end.health;
  // Worked out from the clear time and the level's limits, not from manager->earnedStars, which
  // the report gives as newly earned; a stored record does not change it.
  run.stars = run.won ? end.starsForTime : 0;
  return run;
}

}  // namespace game
