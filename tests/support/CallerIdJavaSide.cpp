/*
 * Defines Java classes whose methods are C++ lambdas, so that code calling the caller-ID SDK
 * through Java can run against state a test controls. The constructor defines the host classes,
 * then the SDK, then the game bridge. Getters read the flags in state at call time and setters
 * write them, so both sides see a change at once. Callbacks passed in from Java are only stored;
 * they run when a test calls one of the answer methods. The lambdas hold this or references into
 * state, so the object must stay in place for as long as vm can call them.
 */
#include "support/CallerIdJavaSide.h"

#include <functional>
#include <string_view>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaType.h"

namespace callerid_testing {

namespace {

namespace names = java::names;
using java::JavaArgs;
using java::JavaClass;
using java::JavaObject;
using java::JavaType;
using java::JavaValue;

// std::string_view does not convert to std::string implicitly, so the name constants are turned
// into strings here.
std::string Name(std::string_view name) {
  return std::string(name);
}

// An instance method answering a flag of the state.
JavaClass::MethodBody Answer(const bool& flag) {
  // Captures the flag by reference, not its value: setting state.registered to true after
  // construction makes the next isRegistered call answer true.
  return [&flag](JavaObject&, const JavaArgs&) { return JavaValue(flag); };
}

// An instance method storing its one boolean argument in a flag of the state.
JavaClass::MethodBody Store(bool& flag) {
  return [&flag](JavaObject&, const JavaArgs& args) {
    flag = args.at(0).asBoolean();
    // An empty value is what the void methods here return.
    return JavaValue();
  };
}

}  // namespace

CallerIdJavaSide::CallerIdJavaSide() {
  defineHost();
  defineSdk();
  defineGameIntegration();
}

void CallerIdJavaSide::defineHost() {
  vm->define(JavaClass(Name(names::kContext)));
  // The chain runs context, activity, host activity, with each parent defined before its child.
  vm->define(JavaClass(Name(names::kActivity), Name(names::kContext)));
  vm->define(JavaClass(Name(names::kHostActivity), Name(names::kActivity)).addConstructor({}));
  // One activity is created for the lifetime of this object, so every read of currentActivity
  // hands out the same one.
  activity_ = vm->newObject(names::kHostActivity);
  vm->define(JavaClass(Name(names::kHostPlayer))
                 .addStaticField("currentActivity", JavaType::object(Name(names::kActivity)),
                                 [this] { return JavaValue(activity_); }));

  // A toast passes through two steps: makeText builds an object carrying the text, and show
  // records that text in toasts. A toast that is built but not shown leaves no trace.
  vm->define(
      JavaClass(Name(names::kToast))
          .addConstructor({})
          .addField("text", JavaType::string(), JavaValue())
          .addStaticConstant("LENGTH_SHORT", JavaType::integer(), JavaValue(std::int32_t{0}))
          .addStaticMethod(
              "makeText",
              {JavaType::object(Name(names::kContext)), JavaType::string(), JavaType::integer()},
              JavaType::object(Name(names::kToast)),
              [this](const JavaArgs& args) {
                auto toast = vm->newObject(names::kToast);
                // Argument 1 is the text; the context at 0 and the duration at 2 are ignored.
                toast->setField("text", args.at(1));
                return JavaValue(toast);
              })
          .addMethod("show", {}, JavaType::voidType(), [this](JavaObject& self, const JavaArgs&) {
            // Recording happens at show, so toasts follows the order of display, and showing one
            // toast twice adds two entries.
            toasts.push_back(self.field("text").asString());
            return JavaValue();
          }));
}

void CallerIdJavaSide::defineSdk() {
  const JavaType boolean = JavaType::boolean();
  const JavaType none = JavaType::voidType();

  // The error carries no details, so a callback can learn that something failed but not why.
  vm->define(JavaClass(Name(names::kSdkError)).addConstructor({}));
  // The method names and signatures here are the ones answerUnregister invokes by string, so the
  // two must be changed together. The same holds for the consent interface and answerConsent.
  vm->define(JavaClass::interface(Name(names::kUnregisterCallback))
                 .declareMethod("onUnregisterSuccess", {})
                 .declareMethod("onUnregisterError", {JavaType::object(Name(names::kSdkError))}));
  vm->define(JavaClass::interface(Name(names::kConsentResultCallback))
                 .declareMethod("onConsentSuccess", {})
                 .declareMethod("onConsentError", {JavaType::object(Name(names::kSdkError))}));

  // The object stores nothing itself. Each of its answers comes from state, so one fetched earlier
  // also reports permissions changed later.
  vm->define(JavaClass(Name(names::kPermissionState))
                 .addConstructor({})
                 .addMethod("isPhoneGranted", {}, boolean, Answer(state.phoneGranted))
                 .addMethod("isDrawOnTopGranted", {}, boolean, Answer(state.drawOnTopGranted))
                 .addMethod("isNotificationAccessGranted", {}, boolean,
                            Answer(state.notificationAccessGranted)));
  // The three settings can only be written from Java; a test reads the outcome from state.
  vm->define(
      JavaClass(Name(names::kUserSettingsRepository))
          .addConstructor({})
          .addMethod("setIncomingCallEnabled", {boolean}, none, Store(state.incomingCallEnabled))
          .addMethod("setOutgoingCallEnabled", {boolean}, none, Store(state.outgoingCallEnabled))
          .addMethod("setAfterCallEnabled", {boolean}, none, Store(state.afterCallEnabled)));
  // Reads the live flags rather than copies, so a snapshot obtained before a setter call answers
  // with the value set afterwards.
  vm->define(
      JavaClass(Name(names::kSpamBlockerSnapshot))
          .addConstructor({})
          .addMethod("isBlockUnknownNumbers", {}, boolean, Answer(state.blockUnknownNumbers))
          .addMethod("isBlockForeignNumbers", {}, boolean, Answer(state.blockForeignNumbers)));
  // Setters, getters and the snapshot share two flags under different method names. After
  // setBlockUnknownSpammersSync(true), both getBlockUnknownSpammersSync and the snapshot's
  // isBlockUnknownNumbers answer true.
  vm->define(
      JavaClass(Name(names::kSpamBlockerSettings))
          .addConstructor({})
          .addMethod("setBlockUnknownSpammersSync", {boolean}, none,
                     Store(state.blockUnknownNumbers))
          .addMethod("setBlockForeignNumbersSync", {boolean}, none,
                     Store(state.blockForeignNumbers))
          .addMethod("getBlockUnknownSpammersSync", {}, boolean, Answer(state.blockUnknownNumbers))
          .addMethod("getBlockForeignNumbersSync", {}, boolean, Answer(state.blockForeignNumbers))
          .addMethod("getSettingsSync", {}, JavaType::object(Name(names::kSpamBlockerSnapshot)),
                     [this](JavaObject&, const JavaArgs&) {
                       return JavaValue(vm->newObject(names::kSpamBlockerSnapshot));
                     }));
  vm->define(JavaClass(Name(names::kConsentDialog))
                 .addConstructor({})
                 .addMethod("showPrivacyOptionsForm",
                            {JavaType::object(Name(names::kActivity)),
                             JavaType::interface(Name(names::kConsentResultCallback))},
                            none, [this](JavaObject&, const JavaArgs& args) {
                              // Showing the form only remembers the callback, and a second call
                              // replaces the first. The outcome is delivered later by
                              // answerConsent.
                              consentCallback = args.at(1).asProxy();
                              return JavaValue();
                            }));

  // The configuration object: every field the game writes, plus one it leaves.
  JavaClass config(Name(names::kGameSetupConfig));
  config.addConstructor({});
  for (const char* flag :
       {"includeAppIcon", "includePrivacyPolicyText", "useCustomRawResourceImage",
        "useCustomRawBackgroundResourceImage", "useCustomRawResourceTextFont", "includeBackButton",
        "includeSkipButton"}) {
    config.addField(flag, boolean, JavaValue(false));
  }
  for (const char* text :
       {"backButtonColor", "turnOnButtonColor", "textButtonColor", "backgroundColor", "subtitle"}) {
    // Text fields start as an empty value, so a test can tell a field that was written from one
    // that was not.
    config.addField(text, JavaType::string(), JavaValue());
  }
  // Starts with real text, so a test can check that the title still reads "SDK title" once the
  // configuration has been handed over.
  config.addField("title", JavaType::string(), JavaValue("SDK title"));
  vm->define(std::move(config));

  // Java code reaches this class through its static Companion field, whose getInstance returns
  // sdk_. That field is read through a lambda, which is why sdkCompanion_ may still be unset while
  // the class is being defined.
  vm->define(
      JavaClass(Name(names::kCallerIdSdk))
          .addConstructor({})
          .addStaticField("Companion", JavaType::object(Name(names::kCallerIdSdkCompanion)),
                          [this] { return JavaValue(sdkCompanion_); })
          .addMethod("isSetupDone", {}, boolean, Answer(state.setupDone))
          .addMethod("isGdprCountry", {}, boolean, Answer(state.gdprCountry))
          .addMethod("isAdsConsentGranted", {}, boolean, Answer(state.adsConsentGranted))
          .addMethod("isLoggedInToGoogle", {}, boolean, Answer(state.loggedInToGoogle))
          .addMethod("isRegistered", {}, boolean, Answer(state.registered))
          .addMethod("setShowAds", {boolean}, none, Store(state.showAds))
          .addMethod("getConsentDialog", {}, JavaType::object(Name(names::kConsentDialog)),
                     [this](JavaObject&, const JavaArgs&) {
                       // This getter and the three after it create a new object per call. Nothing
                       // is lost between calls, because the values live in state.
                       return JavaValue(vm->newObject(names::kConsentDialog));
                     })
          .addMethod("getPermissionState", {}, JavaType::object(Name(names::kPermissionState)),
                     [this](JavaObject&, const JavaArgs&) {
                       return JavaValue(vm->newObject(names::kPermissionState));
                     })
          .addMethod("getUserSettingsRepository", {},
                     JavaType::object(Name(names::kUserSettingsRepository)),
                     [this](JavaObject&, const JavaArgs&) {
                       return JavaValue(vm->newObject(names::kUserSettingsRepository));
                     })
          .addMethod("getSpamBlockerSettings", {},
                     JavaType::object(Name(names::kSpamBlockerSettings)),
                     [this](JavaObject&, const JavaArgs&) {
                       return JavaValue(vm->newObject(names::kSpamBlockerSettings));
                     })
          .addMethod("unregister", {JavaType::interface(Name(names::kUnregisterCallback))}, none,
                     [this](JavaObject&, const JavaArgs& args) {
                       // Asking to unregister changes no flag yet: isRegistered keeps its answer
                       // until answerUnregister(true) is called.
                       unregisterCallback = args.at(0).asProxy();
                       return JavaValue();
                     })
          .addMethod("setGameSetupConfig", {JavaType::object(Name(names::kGameSetupConfig))}, none,
                     [this](JavaObject&, const JavaArgs& args) {
                       // Keeps the most recent configuration, so a test can inspect the fields
                       // that were filled in.
                       setupConfig = args.at(0).asObject();
                       return JavaValue();
                     }));
  // The two methods are independent: getInstance returns sdk_ even while sdkInitialized is false,
  // so a caller that cares must ask isInitialized itself.
  vm->define(JavaClass(Name(names::kCallerIdSdkCompanion))
                 .addConstructor({})
                 .addMethod("getInstance", {}, JavaType::object(Name(names::kCallerIdSdk)),
                            [this](JavaObject&, const JavaArgs&) { return JavaValue(sdk_); })
                 .addMethod("isInitialized", {}, boolean, Answer(state.sdkInitialized)));
  // Both objects are created once, after their classes are defined, and are then shared by all
  // calls that return them.
  sdk_ = vm->newObject(names::kCallerIdSdk);
  sdkCompanion_ = vm->newObject(names::kCallerIdSdkCompanion);

  vm->define(JavaClass(Name(names::kSetupLauncherCompanion))
                 .addConstructor({})
                 .addMethod("launchSetupForResult",
                            {JavaType::object(Name(names::kActivity)), JavaType::object(),
                             JavaType::integer()},
                            none, [this](JavaObject&, const JavaArgs&) {
                              // A launch is merely counted, and its arguments are ignored. No
                              // result follows by itself; a test sends one with answerSetup.
                              ++launches;
                              return JavaValue();
                            }));
  launcherCompanion_ = vm->newObject(names::kSetupLauncherCompanion);
  // This class has no constructor, as the launcher is reached only through its Companion field.
  vm->define(JavaClass(Name(names::kSetupLauncher))
                 .addStaticField("Companion",
                                 JavaType::object(Name(names::kSetupLauncherCompanion)),
                                 [this] { return JavaValue(launcherCompanion_); }));
}

// The bridge is a single object exposed as INSTANCE, and it holds at most one message handler at a
// time.
void CallerIdJavaSide::defineGameIntegration() {
  vm->define(JavaClass::interface(Name(names::kSetupResultHandler))
                 .declareMethod("onSetupResult", {JavaType::integer()}));
  vm->define(JavaClass(Name(names::kGameBridge))
                 .addConstructor({})
                 .addStaticField("INSTANCE", JavaType::object(Name(names::kGameBridge)),
                                 [this] { return JavaValue(gameBridge_); })
                 .addMethod("registerMessageHandler",
                            {JavaType::interface(Name(names::kSetupResultHandler))},
                            JavaType::voidType(),
                            [this](JavaObject&, const JavaArgs& args) {
                              // Registering again replaces the earlier handler, so only the latest
                              // one receives setup results.
                              messageHandler = args.at(0).asProxy();
                              return JavaValue();
                            })
                 .addMethod("unregisterMessageHandler", {}, JavaType::voidType(),
                            [this](JavaObject&, const JavaArgs&) {
                              // Leaves messageHandler empty, which lets a test check that the
                              // handler was removed.
                              messageHandler.reset();
                              return JavaValue();
                            }));
  gameBridge_ = vm->newObject(names::kGameBridge);
}

// Needs a handler registered beforehand. The result code is passed on unchanged and no flag is
// touched, so a test that wants setup to count as finished sets state.setupDone itself.
void CallerIdJavaSide::answerSetup(int result) const {
  vm->invokeProxy(messageHandler, "onSetupResult", {JavaValue(std::int32_t{result})});
}

void CallerIdJavaSide::answerUnregister(bool success) {
  if (success) {
    // Both flags are cleared before the callback runs, so code that asks isRegistered or
    // isSetupDone from inside onUnregisterSuccess already gets false. On an error they keep their
    // values. A call to unregister must have come first to supply the callback.
    state.registered = false;
    state.setupDone = false;
    vm->invokeProxy(unregisterCallback, "onUnregisterSuccess");
  } else {
    vm->invokeProxy(unregisterCallback, "onUnregisterError",
                    {JavaValue(vm->newObject(names::kSdkError))});
  }
}

// Needs an earlier showPrivacyOptionsForm call. Unlike answerUnregister it changes no state, so a
// test sets adsConsentGranted itself before answering if the callback is going to read it. The
// callback stays stored afterwards.
void CallerIdJavaSide::answerConsent(bool success) const {
  if (success) {
    vm->invokeProxy(consentCallback, "onConsentSuccess");
  } else {
    vm->invokeProxy(consentCallback, "onConsentError",
                    {JavaValue(vm->newObject(names::kSdkError))});
  }
}

}  // namespace callerid_testing
