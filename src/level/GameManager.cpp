#include "level/GameManager.h"

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AnalyticsManager.h"
#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "core/StoredKeys.h"
#include "level/NewRadarScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/Rigidbody.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelCompleteReferences.h"
#include "ui/UIManager.h"

namespace game {

namespace {

constexpr double kLevelFinishDelay = 2.0;

}  // namespace

void GameManager::onCreated() {
  Locator::Add(this, false);
  ui = Locator::Get<UIManager>();
}

void GameManager::onFirstFrame() {
  radar = Locator::Get<NewRadarScript>();
  CountEnemies();
  earnedStars = 0;
  AnalyticsManager::Instance->LevelStarted(LevelEventName("Started"));
}

std::string GameManager::LevelEventName(const char* suffix) const {
  // The whole level number: Level10 reports "Level10…", not "Level1…".
  const int number = SceneManagement::LevelNumberOf(LevelName(levelName));
  return "Level" + std::to_string(number) + suffix;
}

void GameManager::CountEnemies() {
  engine::GameObject& container = *enemyContainer;
  for (std::size_t i = 0; i < container.childCount(); ++i) {
    engine::Ref<kit::EnemyBrain> brain = container.child(i).getComponent<kit::EnemyBrain>();
    if (!brain || !brain->gameObject().activeSelf()) continue;
    enemyCount += 1;
    engine::GameObject& enemy = brain->gameObject();
    enemiesList.emplace_back(enemy);
    enemyRigidbody.push_back(enemy.getComponent<kit::Rigidbody>());
  }
  // Paused before its first frame (a tap that loaded the level, then the
  // pause button): the enemies counted now are held like the others.
  if (pauseTimer) PauseRigidBodies();
  ui->Gameplay()->EnemiesLeft()->text = std::to_string(enemyCount);
  radar = Locator::Get<NewRadarScript>();
  radar->StartTheRadar();
}

void GameManager::onFrame() {
  if (!pauseTimer) timer += engine().time().deltaTime();
}

void GameManager::onPhysicsStep() {
  // Refreshed while paused too; the text then stays constant.
  minutes = static_cast<std::int32_t>(std::floor(timer / 60.0f));
  seconds = static_cast<std::int32_t>(std::floor(timer - static_cast<float>(minutes) * 60.0f));
  // "{0:0}:{1:00}": minutes unpadded, seconds two digits. Written into a small
  // buffer so that the refresh, fifty times a second, allocates nothing.
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
  std::string& shown = ui->Gameplay()->Timer()->text;
  if (shown != text) shown = text;
}

void GameManager::KillEnemy() {
  if (enemyCount <= 0) return;
  enemyCount -= 1;
  if (enemyCount == 0) levelWon = true;
  // Without the interface root the count is all that changes.
  if (!ui) return;
  ui->Gameplay()->EnemiesLeft()->text = std::to_string(enemyCount);
  if (enemyCount > 0) return;

  StopPlayerGun();
  SaveStars();
  // The stars are written: have the store fold them into its file now.
  engine().store().flushSoon();
  startRoutine(LevelFinishUI());
  AnalyticsManager::Instance->LevelComplete(LevelEventName("Completed"));
  if (StoredKeys::RateUs.Read() == 0) ui->RateUs()->setActive(true);
}

bool GameManager::CurrentLevelWon() {
  const engine::Ref<GameManager> level = Locator::Get<GameManager>();
  return level && level->LevelWon();
}

void GameManager::StopPlayerGun() {
  const kit::CharacterDriver& player = *Locator::Get<kit::CharacterDriver>();
  const int number = player.currentWeapon();
  // Weapon number 0: nothing in hand, no gun to stop.
  if (number <= 0) return;
  player.weapons.at(static_cast<std::size_t>(number - 1)).gun()->fireRate = 0.0f;
}

std::int32_t GameManager::StarsForTime(float time, float threeStars, float twoStars) {
  if (time < threeStars) return 3;
  if (time < twoStars) return 2;
  return 1;
}

void GameManager::SaveStars() {
  const std::int32_t stars = StarsForTime(timer, threeStarsTime, twoStarsTime);
  const StoredKey record = StoredKeys::LevelStars(levelName);
  if (record.Read() < stars) {
    record.Write(stars);
    const char* line = stars == 3   ? "saved 3 stars on level {0}"
                       : stars == 2 ? "saved 2 stars on level {0}"
                                    : "saved 1 stars on level {0}";
    engine::Log::info(engine::formatText(line, levelName));
    earnedStars = stars;
  }
  engine::Log::info(engine::formatText("turning on {0} stars", earnedStars));
  ui->LevelComplete()->getComponent<LevelCompleteReferences>()->EnableStars(earnedStars);
}

engine::TimedRoutine GameManager::LevelFinishUI() {
  co_await engine::WaitSeconds{kLevelFinishDelay};
  // The level is won: a pause or an offer opened in the last two seconds (a
  // shot already in flight, the back key) closes rather than sit over the
  // level-complete panel with the level paused behind it.
  ui->CloseLevelPanels();
  ui->Gameplay()->gameObject().setActive(false);
  ui->LevelComplete()->setActive(true);
}

void GameManager::RemoveFromList(engine::GameObject& enemy) {
  const engine::Ref<engine::GameObject> gone(enemy);
  if (auto it = std::find(enemiesList.begin(), enemiesList.end(), gone); it != enemiesList.end()) {
    enemiesList.erase(it);
  }
  const engine::Ref<kit::Rigidbody> body = enemy.getComponent<kit::Rigidbody>();
  if (auto it = std::find(enemyRigidbody.begin(), enemyRigidbody.end(), body);
      it != enemyRigidbody.end()) {
    enemyRigidbody.erase(it);
  }
  radar->ClearRadar();
  radar->StartTheRadar();
}

void GameManager::PauseRigidBodies() {
  for (const engine::Ref<engine::GameObject>& enemy : enemiesList) {
    enemy->getComponent<kit::CharacterDriver>()->setEnabled(false);
    enemy->getComponent<kit::Rigidbody>()->setKinematic(true);
    enemy->getComponent<engine::Animator>()->setEnabled(false);
  }
}

void GameManager::UnpauseRigidBodies() {
  for (const engine::Ref<engine::GameObject>& enemy : enemiesList) {
    enemy->getComponent<kit::CharacterDriver>()->setEnabled(true);
    enemy->getComponent<kit::Rigidbody>()->setKinematic(false);
    enemy->getComponent<engine::Animator>()->setEnabled(true);
  }
}

}  // namespace game
