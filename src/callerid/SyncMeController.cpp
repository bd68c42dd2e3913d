/*
 * Decides when the caller-ID setup is launched and switches the service off and on, with the SDK
 * bridge as the source of truth for the setup state. A scene load leads through `OnSceneLoaded` to
 * `SyncMeInit`, while menus call `StopSyncMe` and `ResumeSyncMe` directly. A successful
 * unregistration comes back later through the listeners of `OnUnregistered`.
 */
#include "callerid/SyncMeController.h"

#include <functional>
#include <string>

#include "callerid/CallerIdSdkBridge.h"
#include "core/StoredKeys.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"

namespace game {

namespace {

// `AdsDisabled` reads through the stored key while `GetAdsKey` hands out the constant, so renaming
// only one must stop the build.
static_assert(SyncMeController::DISABLEADSKEY == StoredKeys::SyncMeShowAds.name(),
              "the ads flag is the key the stored data lists");

using SceneLoadedCallback = engine::Callback<engine::Scene, engine::LoadMode>;

constexpr std::string_view kRule = "----------------------------------------------";

}  // namespace

void SyncMeController::onCreated() {
  engine().keepAcrossLoads(gameObject());
  engine().scenes().sceneLoaded().add(
      SceneLoadedCallback::bind<&SyncMeController::OnSceneLoaded>(this));
}

void SyncMeController::OnSceneLoaded(engine::Scene scene, engine::LoadMode mode) {
  (void)mode;
  engine::Log::info(
      engine::formatText("SyncMe setup {0}", CallerIdSdkBridge::IsSetupAlreadyDone()));
  // The match is case-sensitive: "main_menu" launches the setup, "MainMenu" does not.
  if (!CallerIdSdkBridge::IsSetupAlreadyDone() && scene.name.find("menu") != std::string::npos) {
    SyncMeInit();
  }
}

void SyncMeController::SyncMeInit() {
  if (CallerIdSdkBridge::IsSetupAlreadyDone()) {
    engine::Log::info("SyncMe setup done");
  } else {
    engine::Log::info("SyncMe setup Starting");
    CallerIdSdkBridge::LaunchCallerIdSetupFlow();
  }
}

void SyncMeController::StopSyncMe() {
  CallerIdSdkBridge::SetShowAds(false);
  // The menus listening now refresh on success; later subscribers do not.
  std::function<void()> onSuccess;
  const auto listeners = OnUnregistered->entries();  // one snapshot, tested and handed on
  // With no listeners `onSuccess` stays empty, which the bridge takes as no action.
  if (!listeners->empty()) {
    onSuccess = [listeners] {
      for (const auto& listener : *listeners) listener();
    };
  }
  CallerIdSdkBridge::Unregister(std::move(onSuccess),
                                [] { engine::Log::info("Unregistered ERROR"); });
}

void SyncMeController::ResumeSyncMe() {
  if (CallerIdSdkBridge::IsSetupAlreadyDone()) {
    CallerIdSdkBridge::SetShowAds(true);
    // `AdsDisabled` tests for exactly 1, so this 0 makes it false again.
    StoredKeys::SyncMeShowAds.Write(0);
  } else {
    engine::Log::info("SyncMe setup Starting");
    CallerIdSdkBridge::LaunchCallerIdSetupFlow();
  }
}

bool SyncMeController::IsSyncMeSetupDone() {
  return CallerIdSdkBridge::IsSetupAlreadyDone();
}

bool SyncMeController::IsSyncMeSDKInitialized() {
  return CallerIdSdkBridge::isSdkInitialized();
}

bool SyncMeController::AdsDisabled() {
  return StoredKeys::SyncMeShowAds.Read() == 1;
}

std::string_view SyncMeController::GetAdsKey() {
  return DISABLEADSKEY;
}

void SyncMeController::CheckLock() {
  const auto self = engine::Callback<>::of<&SyncMeController::CheckLock>();
  // Removing first keeps repeated calls from stacking up entries. When the finished setup calls
  // this function back, the entry is removed and not added again, which ends the cycle.
  CallerIdSdkBridge::OnSetupDone->remove(self);
  if (!CallerIdSdkBridge::IsSetupAlreadyDone()) CallerIdSdkBridge::OnSetupDone->add(self);
  engine::Log::info("SyncMe disabled show ads");
}

void SyncMeController::onFrame() {
  if (!_debugStatus) return;
  _currentTime += engine().time().unscaledDeltaTime();
  // The test is strict and the excess is dropped: with frames of 0.25 s the sum is 1.0 at the
  // fourth frame, so the summary comes at the fifth, at 1.25, and counting restarts from 0.
  if (!(_currentTime > _secondsToCheck)) return;
  _currentTime = 0.0f;
  // The queries run in the order of the lines.
  std::string summary = std::string(kRule) + "\n";
  summary += engine::formatText("Sync me SDK init {0} \n", IsSyncMeSDKInitialized());
  summary += engine::formatText("setup done {0} \n", IsSyncMeSetupDone());
  summary += engine::formatText("registered {0} \n", CallerIdSdkBridge::IsRegistered());
  summary +=
      engine::formatText("ads consented granted {0} \n", CallerIdSdkBridge::IsAdsConsentGranted());
  summary += engine::formatText("GDPR country {0} \n", CallerIdSdkBridge::IsGdprCountry());
  summary += engine::formatText("Logged to google {0} \n", CallerIdSdkBridge::IsLoggedInToGoogle());
  summary += engine::formatText("Ads disabled {0} \n", AdsDisabled());
  summary += kRule;
  engine::Log::info(summary);
}

}  // namespace game
