// The one place where the game calls the partner caller-ID SDK on the Java
// side of the app. Every operation builds its Java handles afresh (class,
// companion, SDK instance, activity), makes its call and lets the handles go;
// nothing is cached and nothing is caught: a Java failure reaches the caller.
//
// Off Android every public operation returns at once with its default (false,
// no record, nothing done) and makes no Java call at all.
//
// Start-up: `RegisterStartUp` adds a step before the first scene load that,
// on Android, sends the game's setup configuration and registers the setup
// result handler, which stays registered until `ShutDown`.
//
// Static state: `OnSetupDone` only, one per game (`engine::WorldLocal`;
// reached with `->`). Main thread only; the SDK's
// answers come back through proxies that hand them to the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "callerid/CallerIdPermissionState.h"
#include "callerid/CallerIdSpamBlockerSettings.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/WorldLocal.h"
#include "platform/java/JavaObjectRef.h"

namespace engine {
class Engine;
}

namespace game {

class CallerIdSdkBridge {
 public:
  using Action = std::function<void()>;  // empty: none

  CallerIdSdkBridge() = delete;

  // Raised on the main thread when the SDK reports a finished setup.
  static inline engine::WorldLocal<engine::CallbackList<>> OnSetupDone;
  // Handed to the SDK's setup launcher.
  static constexpr std::int32_t setupRequestCode = 123;

  // Adds the start-up step to `engine.beforeFirstSceneLoad()`.
  static void RegisterStartUp(engine::Engine& engine);

  // Opens the SDK's setup screens unless the setup is already done.
  static void LaunchCallerIdSetupFlow();
  static bool IsSetupAlreadyDone();
  static bool IsGdprCountry();
  static bool IsAdsConsentGranted();
  static bool IsLoggedInToGoogle();
  static bool IsRegistered();
  // Turns the SDK's own ads on or off.
  static void SetShowAds(bool showAds);
  // The SDK's privacy options form, only inside a GDPR country.
  // "Gdprt" is kept as spelt on purpose (the bridge's established name); tests call it so.
  static void ShowGdprtConsentDialog();
  static void ShowGdprtConsentDialog(Action OnSuccess, Action OnError);
  static void Unregister();
  static void Unregister(Action OnSuccess, Action OnError);
  static bool isSdkInitialized();
  static std::optional<CallerIdPermissionState> GetPermissionState();
  static std::optional<CallerIdSpamBlockerSettings> GetCallerIdSpamBlockerSettings();
  static void SetIncomingCallEnabled(bool isEnabled);
  static void SetOutgoingCallEnabled(bool isEnabled);
  static void SetAfterCallEnabled(bool isEnabled);
  static void SetBlockUnknownSpammers(bool isEnabled);
  static void SetBlockForeignNumbers(bool isEnabled);
  static bool GetBlockUnknownSpammers();
  static bool GetBlockForeignNumbers();
  // Toasts "OnDestroy!" and unregisters the setup result handler.
  static void ShutDown();
  // A short Android toast over the host activity.
  static void ShowToast(const std::string& message);
  // Sends the setup configuration to the SDK.
  static void InitCallerIdSdkSetupConfig();
  // A new setup configuration object with the game's options, colours and
  // subtitle. No platform test.
  static java::JavaObjectRef GetGameSetupConfig();

 private:
  static void RunStartUp();
  static void Initialize();
  static java::JavaObjectRef GetCallerIdSdkInstance();
  static java::JavaObjectRef GetCurrentActivity();
  static java::JavaObjectRef GetConsentDialog();
  // Kept as spelt on purpose (the bridge's established name); do not correct.
  static java::JavaObjectRef GetUserSettigsRepository();
  static java::JavaObjectRef GetSpamBlockerSettingsRepository();
  static bool isAndroid();
};

}  // namespace game
