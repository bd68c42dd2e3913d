// Ties the partner caller-ID service to the game's ads: while the player has
// finished the caller-ID setup (and "SyncMeShowAds" is not 1) rewards come
// without ads. Launches the setup whenever a scene whose name contains "menu"
// loads and the setup is not done, turns the service off and on for the
// menus, and can log a status summary once a second of real time.
//
// One controller per game: it keeps its object across every load and
// never leaves the scene-loaded notifications. It holds no caller-ID state of
// its own; every query asks the SDK afresh. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WorldLocal.h"

namespace game {

class SyncMeController final : public engine::Component {
 public:
  SyncMeController() = default;
  SyncMeController(const SyncMeController&) = default;

  // Run (as a snapshot) when an unregistration started by `StopSyncMe` succeeds.
  static inline engine::WorldLocal<engine::CallbackList<>> OnUnregistered;
  // The stored key of the ads flag.
  static constexpr std::string_view DISABLEADSKEY = "SyncMeShowAds";

  // Set in the scene: log the status summary periodically.
  bool _debugStatus = false;

  // Every completed load: logs the setup state and launches the setup on a
  // menu scene while it is not done.
  void OnSceneLoaded(engine::Scene scene, engine::LoadMode mode);

  // Logs and launches the setup flow unless it is done.
  static void SyncMeInit();
  // Turns the SDK's ads off and unregisters the player.
  static void StopSyncMe();
  // With the setup done: SDK ads on and "SyncMeShowAds" = 0; otherwise
  // launches the setup again.
  static void ResumeSyncMe();
  static bool IsSyncMeSetupDone();
  static bool IsSyncMeSDKInitialized();
  // "SyncMeShowAds" is 1: ads are shown even with the setup done.
  static bool AdsDisabled();
  static std::string_view GetAdsKey();
  // Logs "SyncMe disabled show ads" now and once more when the setup completes.
  static void CheckLock();

 protected:
  void onCreated() override;
  void onFrame() override;

 private:
  float _secondsToCheck = 1.0f;
  float _currentTime = 0.0f;
};

}  // namespace game
