/*
 * Counts watched ads over three spans and turns game moments into named analytics events. The
 * totals are read from the stored keys at the first frame and written back after each watch, the
 * session counts are not stored, and the level counts return to zero at the first frame and on
 * each scene load. The completion event carries the level counts, so it has to be sent before the
 * next scene loads.
 */
#include "ads/AnalyticsManager.h"

#include <limits>
#include <string>

#include "core/StoredKeys.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"

namespace game {

namespace {

using SceneLoadedCallback = engine::Callback<engine::Scene, engine::LoadMode>;

// A key that was never stored leaves the total as it is, 0 on a fresh component.
void LoadTotal(const StoredKey& key, std::int32_t& total) {
  if (key.Exists()) total = key.Read();
}

// Adds one watch; a count that reached the largest stored value stays
// there rather than wrapping to a negative one.
void CountOne(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

}  // namespace

void AnalyticsManager::onEnabled() {
  engine().scenes().sceneLoaded().add(
      SceneLoadedCallback::bind<&AnalyticsManager::OnSceneLoaded>(this));
}

void AnalyticsManager::onDisabled() {
  // Binds the same method and object as `onEnabled`, so that the removal names the entry added
  // there.
  engine().scenes().sceneLoaded().remove(
      SceneLoadedCallback::bind<&AnalyticsManager::OnSceneLoaded>(this));
}

void AnalyticsManager::onFirstFrame() {
  LoadTotal(StoredKeys::DeathReviveWatchTotal, m_DeathVideosWatchedTotal);
  LoadTotal(StoredKeys::AmmoWatchTotal, m_AmmoVideosWatchedTotal);
  LoadTotal(StoredKeys::PowerUpWatchTotal, m_PowerUpVideosWatchedTotal);
  // Published after the totals are loaded: with 12 stored, a watch counted through `Instance`
  // before the load would write 1 over them.
  Instance = engine::Ref<AnalyticsManager>(this);
  RestartAnalyticStats();
}

void AnalyticsManager::OnSceneLoaded(engine::Scene scene, engine::LoadMode mode) {
  (void)scene;
  (void)mode;
  RestartAnalyticStats();
}

void AnalyticsManager::RestartAnalyticStats() {
  m_NumberOfDeaths = 0;
  m_NumberOfDeathWatches = 0;
  m_NumberOfAmmoWatches = 0;
}

void AnalyticsManager::LevelStarted(std::string_view name) {
  analytics::AnalyticsService::current().customEvent(name);
}

void AnalyticsManager::LevelComplete(std::string_view name) {
  // The counters of the manager in use, whichever one was called.
  const AnalyticsManager& counters = *Instance;
  const analytics::EventParameters parameters{
      {"NumberOfDeaths", counters.m_NumberOfDeaths},
      {"NumberOfDeathWatches", counters.m_NumberOfDeathWatches},
      {"NumberOfAmmoWatches", counters.m_NumberOfAmmoWatches},
  };
  analytics::AnalyticsService::current().customEvent(name, parameters);
}

void AnalyticsManager::CustomEvent(std::string_view name) {
  analytics::AnalyticsService::current().customEvent(name);
}

void AnalyticsManager::SendPowerUpVideoForWeapons(PowerUps item) {
  std::string name(engine::nameOf(item));
  // A value without a name still gets a distinct event: 42 is sent as "42AdWatched".
  if (name.empty()) name = std::to_string(static_cast<std::int32_t>(item));
  analytics::AnalyticsService::current().customEvent(name + "AdWatched");
}

void AnalyticsManager::IncrementDeathWatches() {
  CountOne(m_DeathVideosWatchedTotal);
  CountOne(m_DeathVideosWatchedSession);
  CountOne(m_NumberOfDeathWatches);
  // Written on every watch, so the total does not depend on how the run ends.
  StoredKeys::DeathReviveWatchTotal.Write(m_DeathVideosWatchedTotal);
}

void AnalyticsManager::IncrementAmmoWatches() {
  CountOne(m_AmmoVideosWatchedTotal);
  CountOne(m_AmmoVideosWatchedSession);
  CountOne(m_NumberOfAmmoWatches);
  StoredKeys::AmmoWatchTotal.Write(m_AmmoVideosWatchedTotal);
}

// This kind has no level count, so the completion event does not report it.
void AnalyticsManager::IncrementPowerUpWatches() {
  CountOne(m_PowerUpVideosWatchedTotal);
  CountOne(m_PowerUpVideosWatchedSession);
  StoredKeys::PowerUpWatchTotal.Write(m_PowerUpVideosWatchedTotal);
}

void AnalyticsManager::SendOffDeathVideos() {}

void AnalyticsManager::SendOffAmmoVideos() {}

void AnalyticsManager::SendOffPowerUpVideos() {}

}  // namespace game
