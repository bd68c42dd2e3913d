// The level controller: runs one level from its first frame to its
// completion. Counts the enemies placed under `enemyContainer`, keeps the
// elapsed time and shows it on the HUD, takes each enemy death reported by
// the combat hooks, and on the last one turns the time into stars, stores
// them and brings up the level-complete panel. Offers the level pause
// primitive (PauseTimer together with Pause/UnpauseRigidBodies).
//
// One per level scene, registered in the locator at creation; lives and dies
// with its scene. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class TimedRoutine;
}

namespace kit {
class Rigidbody;
}

namespace game {

class UIManager;
class NewRadarScript;

class GameManager final : public engine::Component {
 public:
  GameManager() = default;
  GameManager(const GameManager&) = default;

  std::int32_t enemyCount = 0;  // enemies still alive
  engine::Ref<engine::GameObject> enemyContainer;
  std::vector<engine::Ref<engine::GameObject>> enemiesList;  // living enemies, in child order
  std::int32_t earnedStars = 0;                              // stars newly saved by this run
  Levels levelName = Levels::Level1;
  float twoStarsTime = 0.0f;    // seconds; upper bound (exclusive) of the two-star band
  float threeStarsTime = 0.0f;  // seconds; upper bound (exclusive) of the three-star band
  float timer = 0.0f;           // elapsed level time, seconds
  std::int32_t minutes = 0;     // last shown on the HUD
  std::int32_t seconds = 0;     // last shown on the HUD (0 … 59)
  // The rigid body of each entry of `enemiesList`, same order (empty when it has none).
  std::vector<engine::Ref<kit::Rigidbody>> enemyRigidbody;

  // While set the timer does not advance. Pausing callers set it together
  // with PauseRigidBodies and clear it together with UnpauseRigidBodies.
  bool PauseTimer() const { return pauseTimer; }
  void SetPauseTimer(bool paused) { pauseTimer = paused; }

  const std::vector<engine::Ref<engine::GameObject>>& EnemyList() const { return enemiesList; }
  // From the last kill on: the level is won, and no pop-up opens over it.
  bool LevelWon() const { return levelWon; }
  // Whether the locator's level controller has been won; false without one.
  static bool CurrentLevelWon();

  // Counts one enemy down; the last one completes the level.
  void KillEnemy();
  // Forgets a dead enemy and rebuilds the radar's blips.
  void RemoveFromList(engine::GameObject& enemy);
  // Freezes every listed enemy: driver off, body kinematic, animator off.
  void PauseRigidBodies();
  // Undoes PauseRigidBodies for every listed enemy.
  void UnpauseRigidBodies();

  // Stars a finish time earns: 3 below `threeStarsTime`, 2 below
  // `twoStarsTime`, 1 from `twoStarsTime` on.
  static std::int32_t StarsForTime(float time, float threeStars, float twoStars);

 protected:
  void onCreated() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  void CountEnemies();
  void SaveStars();
  void StopPlayerGun();
  std::string LevelEventName(const char* suffix) const;
  engine::TimedRoutine LevelFinishUI();

  engine::Ref<UIManager> ui;
  engine::Ref<NewRadarScript> radar;
  bool pauseTimer = false;
  bool levelWon = false;
};

}  // namespace game
