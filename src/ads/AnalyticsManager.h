// The analytics counters and events: rewarded ads watched per level, per run
// and over all runs (the last stored), and the named events sent to the
// installed analytics service.
//
// Lives with its scene object (kept across loads with the interface root);
// `Instance` (the game's, one per engine) is set at its first frame and never
// cleared. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WorldLocal.h"
#include "weapons/PowerUps.h"

namespace game {

class AnalyticsManager final : public engine::Component {
 public:
  AnalyticsManager() = default;
  AnalyticsManager(const AnalyticsManager&) = default;

  static inline engine::WorldLocal<engine::Ref<AnalyticsManager>> Instance;

  std::int32_t m_DeathVideosWatchedTotal = 0;
  std::int32_t m_DeathVideosWatchedSession = 0;
  std::int32_t m_AmmoVideosWatchedTotal = 0;
  std::int32_t m_AmmoVideosWatchedSession = 0;
  std::int32_t m_PowerUpVideosWatchedTotal = 0;
  std::int32_t m_PowerUpVideosWatchedSession = 0;
  std::int32_t m_NumberOfDeaths = 0;
  std::int32_t m_NumberOfDeathWatches = 0;
  std::int32_t m_NumberOfAmmoWatches = 0;

  // Sends the event `name` as given ("Level3Started").
  void LevelStarted(std::string_view name);
  // Sends `name` with the level counters of `Instance`.
  void LevelComplete(std::string_view name);
  void CustomEvent(std::string_view name);
  // Sends the unlock event named after `item` ("SecondRifleAdWatched"); a
  // value outside the list is named by its number.
  void SendPowerUpVideoForWeapons(PowerUps item);

  void IncrementDeathWatches();
  void IncrementAmmoWatches();
  void IncrementPowerUpWatches();
  // Kept for the scene's bindings; they send nothing.
  void SendOffDeathVideos();
  void SendOffAmmoVideos();
  void SendOffPowerUpVideos();

  // Scene-loaded notification while enabled: clears the level counters.
  void OnSceneLoaded(engine::Scene scene, engine::LoadMode mode);

 protected:
  void onEnabled() override;
  void onDisabled() override;
  void onFirstFrame() override;

 private:
  void RestartAnalyticStats();
};

}  // namespace game
