/*
 * Turns each static call into calls by name on Java objects. Most operations follow one path: test
 * the platform, fetch the SDK instance, step to a repository or dialog where one is needed, then
 * call. The platform test has to come first because the handle getters at the end make none of
 * their own. Start-up sends the setup configuration before it registers the result handler.
 * Operations whose outcome arrives later pass a proxy object that carries the caller's actions.
 */
#include "callerid/CallerIdSdkBridge.h"

#include <memory>

#include "callerid/ConsentCallback.h"
#include "callerid/SetupResultHandler.h"
#include "callerid/UnregisterCallback.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaProxy.h"

namespace game {

namespace {

namespace names = java::names;
using java::JavaClassRef;
using java::JavaObjectRef;
using java::JavaValue;

// Taking the base-class pointer lets a freshly made shared pointer to a derived proxy convert
// here, so call sites can build the proxy inside the argument list.
JavaValue AsArgument(std::shared_ptr<java::JavaProxy> proxy) {
  return JavaValue(std::move(proxy));
}

}  // namespace

// ---- start-up ----

void CallerIdSdkBridge::RegisterStartUp(engine::Engine& engine) {
  // No Java call happens at this point; the platform is tested when the step runs, not when it is
  // added.
  engine.beforeFirstSceneLoad().add(engine::Callback<>::of<&CallerIdSdkBridge::RunStartUp>());
}

void CallerIdSdkBridge::RunStartUp() {
  // `Initialize` needs this test: its first half tests the platform again, but the handler
  // registration after it does not.
  if (isAndroid()) Initialize();
}

void CallerIdSdkBridge::Initialize() {
  InitCallerIdSdkSetupConfig();
  JavaObjectRef gameBridge = JavaClassRef(names::kGameBridge).getStatic<JavaObjectRef>("INSTANCE");
  // This handler is made without actions, so a finished setup is seen through `OnSetupDone` alone,
  // and a cancelled one (code 0) finds an empty action and does nothing.
  gameBridge.call("registerMessageHandler", {AsArgument(std::make_shared<SetupResultHandler>())});
}

void CallerIdSdkBridge::InitCallerIdSdkSetupConfig() {
  // Tested here as well as in `RunStartUp` because this method is public and can be called without
  // going through start-up.
  if (!isAndroid()) return;
  JavaObjectRef sdk = GetCallerIdSdkInstance();
  JavaObjectRef config = GetGameSetupConfig();
  sdk.call("setGameSetupConfig", {config});
}

// Members are addressed by strings, so the C++ compiler cannot catch a misspelt name. Changes to
// the returned object matter once it is handed to `setGameSetupConfig`, as
// `InitCallerIdSdkSetupConfig` does.
JavaObjectRef CallerIdSdkBridge::GetGameSetupConfig() {
  JavaObjectRef config = JavaClassRef(names::kGameSetupConfig).construct();
  config.set("includeAppIcon", true);
  config.set("includePrivacyPolicyText", false);
  config.set("useCustomRawResourceImage", true);
  config.set("useCustomRawBackgroundResourceImage", true);
  config.set("useCustomRawResourceTextFont", true);
  config.set("includeBackButton", true);
  config.set("includeSkipButton", true);
  // Colours here are "#" and six digits with no alpha pair, for example "#FF3333" for red FF,
  // green 33, blue 33. The eight-digit form that `ConfigDTOReader` demands belongs to the separate
  // colour schemes.
  config.set("backButtonColor", "#9999FF");
  config.set("turnOnButtonColor", "#FF3333");
  config.set("textButtonColor", "#FFFFFF");
  config.set("backgroundColor", "#000000");
  config.set("subtitle",
             "Remove Ads, allow Spam Blocker to identify unknown callers and block spam calls");
  return config;
}

// ---- setup and state ----

void CallerIdSdkBridge::LaunchCallerIdSetupFlow() {
  if (!isAndroid()) return;
  // This cannot stand in for the platform test above: off Android it answers false, which would
  // let the code go on to the Java launcher.
  if (IsSetupAlreadyDone()) return;
  JavaObjectRef launcher =
      JavaClassRef(names::kSetupLauncher).getStatic<JavaObjectRef>("Companion");
  JavaObjectRef activity = GetCurrentActivity();
  // The empty `JavaValue` holds the second position so that the request code stays third. The
  // outcome is not returned here; it reaches the handler registered in `Initialize`.
  launcher.call("launchSetupForResult", {activity, JavaValue(), setupRequestCode});
}

// False means either "not done" or "not on Android"; a caller that must tell the two apart needs
// another source.
bool CallerIdSdkBridge::IsSetupAlreadyDone() {
  if (!isAndroid()) return false;
  return GetCallerIdSdkInstance().call<bool>("isSetupDone");
}

bool CallerIdSdkBridge::IsGdprCountry() {
  if (!isAndroid()) return false;
  return GetCallerIdSdkInstance().call<bool>("isGdprCountry");
}

bool CallerIdSdkBridge::IsAdsConsentGranted() {
  if (!isAndroid()) return false;
  return GetCallerIdSdkInstance().call<bool>("isAdsConsentGranted");
}

bool CallerIdSdkBridge::IsLoggedInToGoogle() {
  if (!isAndroid()) return false;
  return GetCallerIdSdkInstance().call<bool>("isLoggedInToGoogle");
}

bool CallerIdSdkBridge::IsRegistered() {
  if (!isAndroid()) return false;
  return GetCallerIdSdkInstance().call<bool>("isRegistered");
}

void CallerIdSdkBridge::SetShowAds(bool showAds) {
  if (!isAndroid()) return;
  GetCallerIdSdkInstance().call("setShowAds", {showAds});
}

// Asks the companion instead of going through `GetCallerIdSdkInstance`, so the question can be put
// without requesting an SDK instance first.
bool CallerIdSdkBridge::isSdkInitialized() {
  if (!isAndroid()) return false;
  JavaObjectRef companion = JavaClassRef(names::kCallerIdSdk).getStatic<JavaObjectRef>("Companion");
  return companion.call<bool>("isInitialized");
}

// ---- consent and unregistration ----

void CallerIdSdkBridge::ShowGdprtConsentDialog() {
  // The null arguments become empty actions, which `ConsentCallback` tests before running.
  ShowGdprtConsentDialog(nullptr, nullptr);
}

void CallerIdSdkBridge::ShowGdprtConsentDialog(Action OnSuccess, Action OnError) {
  if (!isAndroid()) return;
  // Outside a GDPR country, as off Android, neither action runs, so a caller must not wait for one
  // of them to continue.
  if (!IsGdprCountry()) return;
  JavaObjectRef dialog = GetConsentDialog();
  JavaObjectRef activity = GetCurrentActivity();
  dialog.call("showPrivacyOptionsForm", {activity, AsArgument(std::make_shared<ConsentCallback>(
                                                       std::move(OnSuccess), std::move(OnError)))});
}

void CallerIdSdkBridge::Unregister() {
  Unregister(nullptr, nullptr);
}

// Off Android neither action runs. On Android the proxy takes over both actions, since they were
// received by value and are moved into it.
void CallerIdSdkBridge::Unregister(Action OnSuccess, Action OnError) {
  if (!isAndroid()) return;
  GetCallerIdSdkInstance().call(
      "unregister",
      {AsArgument(std::make_shared<UnregisterCallback>(std::move(OnSuccess), std::move(OnError)))});
}

// ---- permissions and settings ----

std::optional<CallerIdPermissionState> CallerIdSdkBridge::GetPermissionState() {
  // An empty optional keeps "no answer" distinct from a record in which all three permissions are
  // refused.
  if (!isAndroid()) return std::nullopt;
  JavaObjectRef state = GetCallerIdSdkInstance().call<JavaObjectRef>("getPermissionState");
  const bool phone = state.call<bool>("isPhoneGranted");
  const bool drawOnTop = state.call<bool>("isDrawOnTopGranted");
  const bool notificationAccess = state.call<bool>("isNotificationAccessGranted");
  // All three arguments are bools, so a swapped pair would still compile; keep them in the
  // constructor's order.
  return CallerIdPermissionState(phone, drawOnTop, notificationAccess);
}

std::optional<CallerIdSpamBlockerSettings> CallerIdSdkBridge::GetCallerIdSpamBlockerSettings() {
  if (!isAndroid()) return std::nullopt;
  // Both flags come from one snapshot object. Calling `GetBlockUnknownSpammers` and
  // `GetBlockForeignNumbers` instead makes two separate requests, between which a setting could
  // change.
  JavaObjectRef snapshot =
      GetSpamBlockerSettingsRepository().call<JavaObjectRef>("getSettingsSync");
  const bool unknownNumbers = snapshot.call<bool>("isBlockUnknownNumbers");
  const bool foreignNumbers = snapshot.call<bool>("isBlockForeignNumbers");
  return CallerIdSpamBlockerSettings(unknownNumbers, foreignNumbers);
}

void CallerIdSdkBridge::SetIncomingCallEnabled(bool isEnabled) {
  if (!isAndroid()) return;
  // The three call-screen switches go through the user settings repository; the two blocking
  // switches further down use the spam-blocker one.
  GetUserSettigsRepository().call("setIncomingCallEnabled", {isEnabled});
}

void CallerIdSdkBridge::SetOutgoingCallEnabled(bool isEnabled) {
  if (!isAndroid()) return;
  GetUserSettigsRepository().call("setOutgoingCallEnabled", {isEnabled});
}

void CallerIdSdkBridge::SetAfterCallEnabled(bool isEnabled) {
  if (!isAndroid()) return;
  GetUserSettigsRepository().call("setAfterCallEnabled", {isEnabled});
}

void CallerIdSdkBridge::SetBlockUnknownSpammers(bool isEnabled) {
  if (!isAndroid()) return;
  GetSpamBlockerSettingsRepository().call("setBlockUnknownSpammersSync", {isEnabled});
}

void CallerIdSdkBridge::SetBlockForeignNumbers(bool isEnabled) {
  if (!isAndroid()) return;
  GetSpamBlockerSettingsRepository().call("setBlockForeignNumbersSync", {isEnabled});
}

bool CallerIdSdkBridge::GetBlockUnknownSpammers() {
  if (!isAndroid()) return false;
  return GetSpamBlockerSettingsRepository().call<bool>("getBlockUnknownSpammersSync");
}

bool CallerIdSdkBridge::GetBlockForeignNumbers() {
  if (!isAndroid()) return false;
  return GetSpamBlockerSettingsRepository().call<bool>("getBlockForeignNumbersSync");
}

// ---- Android ----

void CallerIdSdkBridge::ShutDown() {
  // Undoes the handler registration of `Initialize`; the setup configuration already sent is not
  // withdrawn.
  if (!isAndroid()) return;
  ShowToast("OnDestroy!");
  JavaObjectRef gameBridge = JavaClassRef(names::kGameBridge).getStatic<JavaObjectRef>("INSTANCE");
  gameBridge.call("unregisterMessageHandler");
}

void CallerIdSdkBridge::ShowToast(const std::string& message) {
  if (!isAndroid()) return;
  JavaClassRef toastClass(names::kToast);
  JavaObjectRef activity = GetCurrentActivity();
  // The duration is read from Android's own constant, so no copy of its value is kept here.
  const std::int32_t length = toastClass.getStatic<std::int32_t>("LENGTH_SHORT");
  JavaObjectRef toast =
      toastClass.callStatic<JavaObjectRef>("makeText", {activity, message, length});
  // `makeText` merely builds the toast; without this call nothing would appear.
  toast.call("show");
}

// ---- handles, made afresh on every use ----

JavaObjectRef CallerIdSdkBridge::GetCallerIdSdkInstance() {
  // A Kotlin companion object is visible to Java callers as a static field named "Companion",
  // hence the field read before the method call.
  JavaObjectRef companion = JavaClassRef(names::kCallerIdSdk).getStatic<JavaObjectRef>("Companion");
  return companion.call<JavaObjectRef>("getInstance");
}

JavaObjectRef CallerIdSdkBridge::GetCurrentActivity() {
  // Reading the field at each use picks up the activity that is current now, where a stored handle
  // could outlive a recreated one.
  return JavaClassRef(names::kHostPlayer).getStatic<JavaObjectRef>("currentActivity");
}

JavaObjectRef CallerIdSdkBridge::GetConsentDialog() {
  return GetCallerIdSdkInstance().call<JavaObjectRef>("getConsentDialog");
}

JavaObjectRef CallerIdSdkBridge::GetUserSettigsRepository() {
  return GetCallerIdSdkInstance().call<JavaObjectRef>("getUserSettingsRepository");
}

JavaObjectRef CallerIdSdkBridge::GetSpamBlockerSettingsRepository() {
  // Despite its name, this Java method yields the repository; the settings themselves come from
  // calling `getSettingsSync` on it.
  return GetCallerIdSdkInstance().call<JavaObjectRef>("getSpamBlockerSettings");
}

bool CallerIdSdkBridge::isAndroid() {
  // Asked of the running engine at each call, not decided at compile time, so an engine must be
  // current before the bridge is used.
  return engine::Engine::current().application().isAndroid();
}

}  // namespace game
