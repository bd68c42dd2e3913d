/*
 * Runs a booted game one frame at a time and works its interface and levels from outside. Game
 * time passes here through Frame alone, which ticks the engine, waits for the services unless
 * paced, then calls the hook; the longer runs and the waits are loops around it. Taps reach a
 * button or toggle directly and run no frame, so a caller that wants to see what follows has to
 * run some. In a fight the bot's controls and single frames alternate, with the level's state read
 * in between.
 */
#include "tools/GameDriver.h"

#include <cmath>
#include <thread>

#include "core/Locator.h"
#include "game/GameRunner.h"
#include "level/GameManager.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Toggle.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "tools/HeadlessBot.h"
#include "tools/ObjectPaths.h"
#include "ui/UIManager.h"

namespace game {

GameDriver::GameDriver(GameRunner& game) : game_(game) {}

engine::Engine& GameDriver::engine() {
  return game_.engine();
}

double GameDriver::frameSeconds() {
  return engine().config().frameSeconds;
}

int GameDriver::FramesFor(double seconds) {
  // A hair under a whole number of frames is that number: 0.6 s at 1/60 s
  // is 36 frames, not 37.
  return std::max(0, static_cast<int>(std::ceil(seconds / frameSeconds() - 1e-9)));
}

// ---- time ----

void GameDriver::Frame() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  engine().tick();
  secondsRun_ += frameSeconds();
  if (!paced_) Settle();
  if (frameHook_) frameHook_();
  if (paced_) {
    // Measured from the start of the frame, so the time the tick and the hook took counts towards
    // the step: at 1/60 s, a frame that worked for 10 ms sleeps about 6.7 ms, and one that overran
    // does not sleep.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(frameSeconds())));
  }
}

void GameDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void GameDriver::Seconds(double seconds) {
  Frames(FramesFor(seconds));
}

void GameDriver::Settle() {
  game_.WaitForServices(kSettleLimit);
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame and one met by the final frame still counts.
bool GameDriver::RunUntil(const std::function<bool()>& done, double seconds) {
  for (int i = FramesFor(seconds); i > 0; --i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

std::string GameDriver::UntilScene(const std::string& name, double seconds) {
  const bool there =
      RunUntil([&] { return engine().scenes().activeScene().name == name; }, seconds);
  if (!there) return "the active scene is still \"" + engine().scenes().activeScene().name + "\"";
  // The scene's objects have their first frame at the start of the next
  // one: run it, so that what follows meets a scene that is set up.
  Frame();
  return "";
}

// ---- the interface ----

engine::GameObject* GameDriver::Find(std::string_view path, std::string* why) {
  return ObjectPaths::Find(engine(), path, why);
}

bool GameDriver::Shown(std::string_view path) {
  engine::GameObject* object = Find(path);
  return object != nullptr && object->activeInHierarchy();
}

std::string GameDriver::Click(engine::GameObject& object, std::string_view path) {
  // Input comes between frames: after the first-frame hooks that are due.
  engine().readyForInput();
  bool taken = false;
  if (engine::Ref<engine::Button> button = object.getComponent<engine::Button>()) {
    engine().guarded([&] { taken = button->click(); }, object.textForm());
  } else if (engine::Ref<engine::Toggle> toggle = object.getComponent<engine::Toggle>()) {
    engine().guarded([&] { taken = toggle->click(); }, object.textForm());
  } else {
    return std::string(path) + " has no button or toggle";
  }
  if (!taken)
    return std::string(path) + " did not take the tap (hidden, disabled or not interactable)";
  return "";
}

std::string GameDriver::Tap(std::string_view path) {
  std::string why;
  engine::GameObject* object = Find(path, &why);
  if (!object) return why;
  return Click(*object, path);
}

void GameDriver::Back() {
  engine().input().pressBackKey();
  Frame();
}

bool GameDriver::AdOnScreen() {
  return game_.adsSdk().showing().has_value();
}

int GameDriver::AdsShown() {
  return game_.adsSdk().counters().adsShown;
}

// ---- a level ----

kit::CharacterDriver* GameDriver::Player() {
  for (const engine::Ref<kit::CharacterDriver>& driver :
       engine().findObjectsOfType<kit::CharacterDriver>()) {
    if (driver->isPlayer) return driver.tryGet();
  }
  return nullptr;
}

// Steer has to come first, so that the frame runs with the controls it sets. It also lets go of a
// reload or weapon key it pressed the time before, so such a press lasts one frame.
void GameDriver::FightFrame(HeadlessBot& bot) {
  bot.Steer(engine());
  Frame();
}

GameDriver::LevelReading GameDriver::ReadLevel(float clearSeconds) {
  LevelReading reading;
  const engine::Ref<GameManager> manager = Locator::Get<GameManager>();
  kit::CharacterDriver* player = Player();
  if (const engine::Ref<UIManager> ui = Locator::Get<UIManager>()) {
    reading.complete = ui->LevelComplete() && ui->LevelComplete()->activeInHierarchy();
  }
  // The panel was looked at before this return, so a reading can say complete with found still
  // false; the other fields keep their defaults then.
  if (!manager || !player) return reading;
  reading.found = true;
  reading.timer = manager->timer;
  reading.enemiesLeft = manager->enemyCount;
  reading.playerAlive = player->isAlive;
  for (const kit::WeaponSlot& slot : player->weapons) {
    if (auto gun = slot.gun()) reading.shots += gun->shotsFired();
  }
  if (auto vitality = player->gameObject().getComponent<kit::CharacterVitality>()) {
    reading.health = vitality->health;
  }
  reading.starsForTime =
      GameManager::StarsForTime(clearSeconds, manager->threeStarsTime, manager->twoStarsTime);
  return reading;
}

GameDriver::LevelReading GameDriver::FightLevel(HeadlessBot& bot, double maxSeconds,
                                                float& clearSeconds,
                                                const std::function<bool()>& stop) {
  clearSeconds = 0.0f;
  const engine::Ref<GameManager> manager = Locator::Get<GameManager>();
  if (!manager || !Player()) return ReadLevel();
  for (int i = FramesFor(maxSeconds); i > 0; --i) {
    if (ReadLevel().complete || (stop && stop())) break;
    FightFrame(bot);
    // The timer runs on after the last kill; the stars are counted at it.
    if (manager->enemyCount == 0 && clearSeconds == 0.0f) clearSeconds = manager->timer;
  }
  // Read once more with the time of the last kill: if that came at 42.5 s and the panel at 45 s,
  // the reading has a timer of 45 and the stars for 42.5.
  const LevelReading reading = ReadLevel(clearSeconds);
  // A time noted while enemies are left means the count touched 0 and rose again, so that was not
  // the last kill.
  if (reading.enemiesLeft > 0) clearSeconds = 0.0f;
  return reading;
}

}  // namespace game
