// The Java names of the app's Java side that the game reaches through the
// bridge: the host activity, Android's toast, the app-not-responding
// supervisor and the caller-ID SDK with its game-integration classes. Both
// sides use these constants, so a class is always spelled one way.
#pragma once

#include <string_view>

namespace java::names {

// The engine's player class and the activity it runs in.
inline constexpr std::string_view kHostPlayer = "com.stagestrike.host.HostPlayer";
inline constexpr std::string_view kHostActivity = "com.stagestrike.host.HostActivity";
inline constexpr std::string_view kActivity = "android.app.Activity";
inline constexpr std::string_view kContext = "android.content.Context";
inline constexpr std::string_view kToast = "android.widget.Toast";

inline constexpr std::string_view kAnrSupervisor = "ANRSupervisor";

// The caller-ID SDK, package com.cidpartner.sdk.
inline constexpr std::string_view kCallerIdSdk = "com.cidpartner.sdk.CallerIdSdk";
inline constexpr std::string_view kCallerIdSdkCompanion =
    "com.cidpartner.sdk.CallerIdSdk$Companion";
inline constexpr std::string_view kSetupLauncher = "com.cidpartner.sdk.CallerIdSdk$SetupLauncher";
inline constexpr std::string_view kSetupLauncherCompanion =
    "com.cidpartner.sdk.CallerIdSdk$SetupLauncher$Companion";
inline constexpr std::string_view kUnregisterCallback =
    "com.cidpartner.sdk.CallerIdSdk$IUnregisterCallback";
inline constexpr std::string_view kConsentResultCallback =
    "com.cidpartner.sdk.ICidPrivacyFormConsentResultCallback";
inline constexpr std::string_view kConsentDialog = "com.cidpartner.sdk.CidConsentDialog";
inline constexpr std::string_view kPermissionState = "com.cidpartner.sdk.CidPermissionState";
inline constexpr std::string_view kUserSettingsRepository =
    "com.cidpartner.sdk.CidUserSettingsRepository";
inline constexpr std::string_view kSpamBlockerSettings =
    "com.cidpartner.sdk.CidSpamBlockerSettings";
inline constexpr std::string_view kSpamBlockerSnapshot =
    "com.cidpartner.sdk.CidSpamBlockerSettingsSnapshot";
inline constexpr std::string_view kSdkError = "com.cidpartner.sdk.CidError";
inline constexpr std::string_view kGameSetupConfig = "com.cidpartner.sdk.CidGameSetupConfig";
// The game-integration subpackage.
inline constexpr std::string_view kGameBridge = "com.cidpartner.sdk.game.CidGameBridge";
inline constexpr std::string_view kSetupResultHandler =
    "com.cidpartner.sdk.game.CidGameSetupResultHandler";

}  // namespace java::names
