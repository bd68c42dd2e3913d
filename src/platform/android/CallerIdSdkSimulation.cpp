/*
 * Plays a caller-ID SDK to the game by registering its Java classes in the VM and answering them
 * from one `CallerIdSdkState`. Method bodies built by `Bodies` reach the simulation through
 * `live_`; getters read the state and setters edit it under `mutex_`, saving each edit to the
 * store. Setup, unregistering and the privacy form answer later, on the `SdkWorker`, by invoking
 * the game's Java proxies. Neither the setup screens nor a proxy is called with `mutex_` held, so
 * both may call back into the SDK.
 */
#include "platform/android/CallerIdSdkSimulation.h"

#include <fmt/format.h>

#include <atomic>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android/SdkWorker.h"
#include "platform/engine/Log.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaVm.h"
#include "platform/storage/IntStore.h"
#include "platform/storage/MemoryIntStore.h"

namespace javaside {

namespace names = java::names;
using java::JavaArgs;
using java::JavaClass;
using java::JavaObject;
using java::JavaType;
using java::JavaValue;
using Sim = CallerIdSdkSimulation;
using Flag = bool CallerIdSdkState::*;

namespace {

std::string str(std::string_view text) {
  return std::string(text);
}

// The `objectOf` and `interfaceOf` helpers keep the signatures below short; a parameter meant for
// a game callback uses `interfaceOf`, since the game passes a proxy there and not an object of a
// defined class.
JavaType objectOf(std::string_view className) {
  return JavaType::object(str(className));
}

JavaType interfaceOf(std::string_view name) {
  return JavaType::interface(str(name));
}

// Fields of a spam-blocker snapshot, named after their getters.
constexpr std::string_view kSnapshotUnknown = "isBlockUnknownNumbers";
constexpr std::string_view kSnapshotForeign = "isBlockForeignNumbers";

}  // namespace

// Without a `store` the state lives in memory and is gone with this object. The steps in the body
// depend on each other: state, worker, default screens, classes, then objects.
CallerIdSdkSimulation::CallerIdSdkSimulation(java::JavaVm& vm,
                                             std::unique_ptr<engine::IntStore> store,
                                             Options options)
    : vm_(vm),
      options_(options),
      live_(std::make_shared<LiveTarget<Sim>>(*this, "the caller-ID SDK")),
      store_(store ? std::move(store) : std::make_unique<engine::MemoryIntStore>()) {
  // Only the country and the Google login come from the options; the other first-run values are
  // the defaults of `CallerIdSdkState`.
  CallerIdSdkState firstRun;
  firstRun.gdprCountry = options_.gdprCountry;
  firstRun.loggedInToGoogle = options_.loggedInToGoogle;
  state_ = CallerIdSdkState::load(*store_, firstRun);
  state_.save(*store_, state_);  // the first run's values stay for the next runs

  worker_ = std::make_shared<SdkWorker>("CallerIdSdk thread", options_.clock);
  // Has to follow the worker's creation: `headlessScreens` copies a weak pointer to it, and one
  // taken from a null `worker_` would never deliver an answer.
  screens_ = headlessScreens();
  try {
    defineClasses(vm);
    makeObjects();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the classes already in the VM are cut
    // off from this object here.
    live_->detach();
    throw;
  }
}

CallerIdSdkSimulation::~CallerIdSdkSimulation() {
  // Detaching comes first, so no Java call can post more work while the worker stops. The posted
  // tasks hold a bare `this`, so the worker must stop before the members they use are destroyed.
  live_->detach();
  worker_->stop();
}

CallerIdSdkState CallerIdSdkSimulation::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::optional<GameSetupConfig> CallerIdSdkSimulation::setupConfig() const {
  // Stays empty until the game has called `setGameSetupConfig`.
  std::lock_guard lock(mutex_);
  return config_;
}

void CallerIdSdkSimulation::setSetupScreens(SetupScreens screens) {
  std::lock_guard lock(mutex_);
  // A null `screens` brings the headless ones back. A launch already under way goes on with the
  // copy it took.
  screens_ = screens ? std::move(screens) : headlessScreens();
}

bool CallerIdSdkSimulation::waitForIdle(std::chrono::milliseconds timeout) const {
  return worker_->waitForIdle(timeout);
}

std::thread::id CallerIdSdkSimulation::sdkThreadId() const {
  return worker_->threadId();
}

std::chrono::steady_clock::duration CallerIdSdkSimulation::delay() const {
  // Turns fractional seconds into whole clock ticks, so 0.25 becomes 250 ms. The cast must be
  // explicit because going from a floating-point to an integer duration can lose a fraction.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options_.answerDelaySeconds));
}

// `which` points at a bool member of the state, so this and `setFlag` serve every flag, and a new
// flag needs no accessor of its own here.
bool CallerIdSdkSimulation::flag(Flag which) const {
  std::lock_guard lock(mutex_);
  return state_.*which;
}

void CallerIdSdkSimulation::setFlag(Flag which, bool value) {
  change([which, value](CallerIdSdkState& state) { state.*which = value; });
}

// The one way the state is edited after construction. `edit` runs with `mutex_` held, so it must
// keep to the state it is given and not call back into `state`, `flag` or `setFlag`. Flags edited
// together are saved together: a finished setup sets seven in a single save, and no reader sees
// half of them.
void CallerIdSdkSimulation::change(const std::function<void(CallerIdSdkState&)>& edit) {
  std::lock_guard lock(mutex_);
  const CallerIdSdkState before = state_;
  edit(state_);
  state_.save(*store_, before);
}

// The bodies of the simulated classes' methods: each answers through the
// simulation while it lives.
struct CallerIdSdkSimulation::Bodies {
  // Shared with each body made from this struct, so the bodies stay callable after the simulation
  // has gone, when `live` has been detached.
  std::shared_ptr<LiveTarget<Sim>> live;

  // A method's body: `body(sim, args)`.
  template <typename Body>
  auto on(Body body) const {
    // Copies `live` into the lambda, since the `Bodies` object is a local of `defineClasses` and
    // is gone long before a method is called. The Java object itself is ignored: the state belongs
    // to the simulation, so two instances of one class would answer alike.
    return [live = live, body](JavaObject&, const JavaArgs& args) {
      return live->with([&](Sim& sim) -> JavaValue { return body(sim, args); });
    };
  }
  // A static field's value: `body(sim, no arguments)`.
  template <typename Body>
  auto onStatic(Body body) const {
    // A static field has no arguments, so the body gets an empty list just to share the signature
    // used by `on`; such a body must not index it.
    return [live = live, body]() {
      return live->with([&](Sim& sim) -> JavaValue { return body(sim, JavaArgs{}); });
    };
  }
  // A getter and a setter of one of the state's flags.
  auto query(Flag which) const {
    // For example, `query(&CallerIdSdkState::registered)` becomes the body of `isRegistered`,
    // which calls `sim.flag` and so reads `state_.registered` under the lock at the time of the
    // call.
    return on([which](Sim& sim, const JavaArgs&) { return JavaValue(sim.flag(which)); });
  }
  auto setter(Flag which, std::string_view method) const {
    // `method` is stored as an owned string, so the body does not depend on how long the caller's
    // text lives. The argument is converted before `setFlag` takes the lock, and a conversion that
    // throws leaves the state as it was.
    return on([which, method = str(method)](Sim& sim, const JavaArgs& args) {
      sim.setFlag(which, args[0].asBoolean(method));
      return JavaValue();
    });
  }
  // A getter of one of the objects the SDK hands out.
  auto object(std::shared_ptr<JavaObject> Sim::*which) const {
    // Takes a pointer to the member and not its value, because the classes are defined before
    // `makeObjects` fills these members. Read at definition time, each getter would hand out null
    // for good.
    return on([which](Sim& sim, const JavaArgs&) { return JavaValue(sim.*which); });
  }
};

void CallerIdSdkSimulation::defineClasses(java::JavaVm& vm) {
  // A local is enough here, as each body copies the `live` pointer out of it.
  const Bodies bodies{live_};
  defineSdk(vm, bodies);
  defineSetup(vm, bodies);
  defineSettings(vm, bodies);
  defineGameSide(vm, bodies);
}

// The SDK and its companion.
void CallerIdSdkSimulation::defineSdk(java::JavaVm& vm, const Bodies& b) {
  const std::vector<JavaType> none;
  const std::vector<JavaType> aBoolean{JavaType::boolean()};
  const JavaType boolean = JavaType::boolean();
  const JavaType nothing = JavaType::voidType();

  // `Companion` is how a Kotlin companion object appears to Java: a static field on the class. The
  // game reads that field, calls `getInstance` on the companion and gets `sdk_`, the same object
  // on every call. Of the flags here, `showAds` can only be set from Java; the others can only be
  // queried.
  vm.define(JavaClass(str(names::kCallerIdSdk))
                .addConstructor({})
                .addStaticField(
                    "Companion", objectOf(names::kCallerIdSdkCompanion),
                    b.onStatic([](Sim& sim, const JavaArgs&) { return JavaValue(sim.companion_); }))
                .addMethod("isSetupDone", none, boolean, b.query(&CallerIdSdkState::setupDone))
                .addMethod("isGdprCountry", none, boolean, b.query(&CallerIdSdkState::gdprCountry))
                .addMethod("isAdsConsentGranted", none, boolean,
                           b.query(&CallerIdSdkState::adsConsentGranted))
                .addMethod("isLoggedInToGoogle", none, boolean,
                           b.query(&CallerIdSdkState::loggedInToGoogle))
                .addMethod("isRegistered", none, boolean, b.query(&CallerIdSdkState::registered))
                .addMethod("setShowAds", aBoolean, nothing,
                           b.setter(&CallerIdSdkState::showAds, "CallerIdSdk.setShowAds"))
                .addMethod("getConsentDialog", none, objectOf(names::kConsentDialog),
                           b.object(&Sim::consentDialog_))
                .addMethod("unregister", {interfaceOf(names::kUnregisterCallback)}, nothing,
                           b.on([](Sim& sim, const JavaArgs& args) {
                             sim.unregister(args[0]);
                             return JavaValue();
                           }))
                .addMethod("getPermissionState", none, objectOf(names::kPermissionState),
                           b.object(&Sim::permissionState_))
                .addMethod("getUserSettingsRepository", none,
                           objectOf(names::kUserSettingsRepository), b.object(&Sim::userSettings_))
                .addMethod("getSpamBlockerSettings", none, objectOf(names::kSpamBlockerSettings),
                           b.object(&Sim::spamBlocker_))
                .addMethod("setGameSetupConfig", {objectOf(names::kGameSetupConfig)}, nothing,
                           b.on([](Sim& sim, const JavaArgs& args) {
                             sim.takeSetupConfig(args[0]);
                             return JavaValue();
                           })));

  // `isInitialized` sits on the companion, so the game can ask it before it holds an SDK instance.
  vm.define(
      JavaClass(str(names::kCallerIdSdkCompanion))
          .addConstructor({})
          .addMethod("getInstance", none, objectOf(names::kCallerIdSdk), b.object(&Sim::sdk_))
          .addMethod("isInitialized", none, boolean, b.query(&CallerIdSdkState::initialized)));
}

// The setup launcher, the consent dialog and the callbacks they answer.
void CallerIdSdkSimulation::defineSetup(java::JavaVm& vm, const Bodies& b) {
  const std::vector<JavaType> none;
  const JavaType nothing = JavaType::voidType();

  // The launcher has no constructor, because nothing here makes one; only its companion is an
  // object.
  vm.define(JavaClass(str(names::kSetupLauncher))
                .addStaticField("Companion", objectOf(names::kSetupLauncherCompanion),
                                b.onStatic([](Sim& sim, const JavaArgs&) {
                                  return JavaValue(sim.launcherCompanion_);
                                })));
  vm.define(JavaClass(str(names::kSetupLauncherCompanion))
                .addConstructor({})
                .addMethod("launchSetupForResult",
                           {objectOf(names::kActivity), JavaType::object(), JavaType::integer()},
                           nothing, b.on([](Sim& sim, const JavaArgs& args) {
                             // The null check throws in the caller's own call, before any screen
                             // opens. The second argument is accepted and ignored, and the third
                             // is the request code.
                             if (args[0].isNull()) {
                               throw java::JavaError("java.lang.NullPointerException: " +
                                                     str(names::kSetupLauncherCompanion) +
                                                     ".launchSetupForResult: the activity is null");
                             }
                             sim.launchSetup(args[2].asInt());
                             return JavaValue();
                           })));

  // The game implements these interfaces and passes them in as proxies. Their method names are
  // repeated as strings where `unregister`, `showPrivacyOptions` and `deliverSetupResult` invoke
  // them, so a name changed here has to change there too.
  vm.define(JavaClass::interface(str(names::kUnregisterCallback))
                .declareMethod("onUnregisterSuccess", none)
                .declareMethod("onUnregisterError", {JavaType::object()}));
  vm.define(JavaClass::interface(str(names::kConsentResultCallback))
                .declareMethod("onConsentSuccess", none)
                .declareMethod("onConsentError", {JavaType::object()}));
  vm.define(JavaClass::interface(str(names::kSetupResultHandler))
                .declareMethod("onSetupResult", {JavaType::integer()}));

  vm.define(JavaClass(str(names::kConsentDialog))
                .addConstructor({})
                .addMethod("showPrivacyOptionsForm",
                           {objectOf(names::kActivity), interfaceOf(names::kConsentResultCallback)},
                           nothing, b.on([](Sim& sim, const JavaArgs& args) {
                             // A null activity raises at once on the calling thread, while a form
                             // that fails is reported later through `onConsentError`. A null
                             // callback is let through, and `answer` then skips it.
                             if (args[0].isNull()) {
                               throw java::JavaError(
                                   "java.lang.NullPointerException: " + str(names::kConsentDialog) +
                                   ".showPrivacyOptionsForm: the activity is "
                                   "null");
                             }
                             sim.showPrivacyOptions(args[1]);
                             return JavaValue();
                           })));
}

// The permission state, the user settings and the spam blocker.
void CallerIdSdkSimulation::defineSettings(java::JavaVm& vm, const Bodies& b) {
  const std::vector<JavaType> none;
  const std::vector<JavaType> aBoolean{JavaType::boolean()};
  const JavaType boolean = JavaType::boolean();
  const JavaType nothing = JavaType::voidType();

  // The permissions have getters only: a successful setup grants all three, and unregistering does
  // not take them back.
  vm.define(
      JavaClass(str(names::kPermissionState))
          .addConstructor({})
          .addMethod("isPhoneGranted", none, boolean, b.query(&CallerIdSdkState::phoneGranted))
          .addMethod("isDrawOnTopGranted", none, boolean,
                     b.query(&CallerIdSdkState::drawOnTopGranted))
          .addMethod("isNotificationAccessGranted", none, boolean,
                     b.query(&CallerIdSdkState::notificationAccessGranted)));

  // These switches can be written but not read from Java; the host sees them through `state()`.
  vm.define(JavaClass(str(names::kUserSettingsRepository))
                .addConstructor({})
                .addMethod("setIncomingCallEnabled", aBoolean, nothing,
                           b.setter(&CallerIdSdkState::incomingCallEnabled,
                                    "CidUserSettingsRepository.setIncomingCallEnabled"))
                .addMethod("setOutgoingCallEnabled", aBoolean, nothing,
                           b.setter(&CallerIdSdkState::outgoingCallEnabled,
                                    "CidUserSettingsRepository.setOutgoingCallEnabled"))
                .addMethod("setAfterCallEnabled", aBoolean, nothing,
                           b.setter(&CallerIdSdkState::afterCallEnabled,
                                    "CidUserSettingsRepository.setAfterCallEnabled")));

  // The settings can be read in two ways. If a snapshot is taken while foreign numbers are allowed
  // and `setBlockForeignNumbersSync(true)` follows, the snapshot still says false while
  // `getBlockForeignNumbersSync` says true.
  vm.define(
      JavaClass(str(names::kSpamBlockerSettings))
          .addConstructor({})
          .addMethod("getSettingsSync", none, objectOf(names::kSpamBlockerSnapshot),
                     b.on([](Sim& sim, const JavaArgs&) { return sim.spamBlockerSnapshot(); }))
          .addMethod("setBlockUnknownSpammersSync", aBoolean, nothing,
                     b.setter(&CallerIdSdkState::blockUnknownSpammers,
                              "CidSpamBlockerSettings.setBlockUnknownSpammersSync"))
          .addMethod("setBlockForeignNumbersSync", aBoolean, nothing,
                     b.setter(&CallerIdSdkState::blockForeignNumbers,
                              "CidSpamBlockerSettings.setBlockForeignNumbersSync"))
          .addMethod("getBlockUnknownSpammersSync", none, boolean,
                     b.query(&CallerIdSdkState::blockUnknownSpammers))
          .addMethod("getBlockForeignNumbersSync", none, boolean,
                     b.query(&CallerIdSdkState::blockForeignNumbers)));

  // A snapshot answers from its own fields, fixed when it was taken.
  const auto snapshotField = [](std::string_view field) {
    // Keeping only the view works because the names passed in are constants with static storage.
    // No `live` is involved, so a snapshot still answers after the simulation is gone.
    return [field](JavaObject& self, const JavaArgs&) { return self.field(field); };
  };
  // One constant names both the field and its getter, so the two cannot drift apart.
  vm.define(JavaClass(str(names::kSpamBlockerSnapshot))
                .addField(str(kSnapshotUnknown), boolean, false)
                .addField(str(kSnapshotForeign), boolean, false)
                .addConstructor({})
                .addMethod(str(kSnapshotUnknown), none, boolean, snapshotField(kSnapshotUnknown))
                .addMethod(str(kSnapshotForeign), none, boolean, snapshotField(kSnapshotForeign)));
}

// What the game hands the SDK: its bridge, its setup configuration; and the SDK's error.
void CallerIdSdkSimulation::defineGameSide(java::JavaVm& vm, const Bodies& b) {
  const std::vector<JavaType> none;
  const JavaType boolean = JavaType::boolean();
  const JavaType nothing = JavaType::voidType();

  // The message is stored in the error object itself, so the game can go on reading it whatever
  // happens to the simulation.
  vm.define(JavaClass(str(names::kSdkError))
                .addField("message", JavaType::string(), JavaValue())
                .addConstructor({JavaType::string()}, [](JavaObject& self, const JavaArgs& args) {
                  self.setField("message", args[0]);
                }));

  // `INSTANCE` is the static field through which Java sees a Kotlin `object`. The constructor is
  // registered so that `makeObjects` can create that one bridge.
  vm.define(
      JavaClass(str(names::kGameBridge))
          .addConstructor({})
          .addStaticField(
              "INSTANCE", objectOf(names::kGameBridge),
              b.onStatic([](Sim& sim, const JavaArgs&) { return JavaValue(sim.gameBridge_); }))
          .addMethod("registerMessageHandler", {interfaceOf(names::kSetupResultHandler)}, nothing,
                     b.on([](Sim& sim, const JavaArgs& args) {
                       sim.registerHandler(args[0]);
                       return JavaValue();
                     }))
          .addMethod("unregisterMessageHandler", none, nothing, b.on([](Sim& sim, const JavaArgs&) {
            // A null value stands for no handler, so unregistering goes through the same path as
            // registering.
            sim.registerHandler(JavaValue());
            return JavaValue();
          })));

  // The fields come from the tables that `takeSetupConfig` walks when reading the object back, so
  // an entry added to a table is both declared and read. Their initial values are the defaults of
  // `GameSetupConfig`, which the game keeps for whatever it does not set.
  JavaClass config(str(names::kGameSetupConfig));
  const GameSetupConfig defaults;
  for (const auto& field : GameSetupConfig::kBooleanFields) {
    config.addField(str(field.name), boolean, defaults.*field.value);
  }
  for (const auto& field : GameSetupConfig::kStringFields) {
    config.addField(str(field.name), JavaType::string(), defaults.*field.value);
  }
  vm.define(std::move(config.addConstructor({})));
}

// Makes the one instance of each object the getters hand out, so the game gets the same object
// every time it asks. Must run after `defineClasses`, and the members are not reassigned later,
// which is why the getters read them without the lock.
void CallerIdSdkSimulation::makeObjects() {
  sdk_ = vm_.newObject(names::kCallerIdSdk);
  companion_ = vm_.newObject(names::kCallerIdSdkCompanion);
  launcherCompanion_ = vm_.newObject(names::kSetupLauncherCompanion);
  consentDialog_ = vm_.newObject(names::kConsentDialog);
  permissionState_ = vm_.newObject(names::kPermissionState);
  userSettings_ = vm_.newObject(names::kUserSettingsRepository);
  spamBlocker_ = vm_.newObject(names::kSpamBlockerSettings);
  gameBridge_ = vm_.newObject(names::kGameBridge);
}

CallerIdSdkSimulation::SetupScreens CallerIdSdkSimulation::headlessScreens() const {
  // The returned function captures values and a weak pointer, never `this`, because copies of it
  // leave this object through `launchSetup`. Holding the worker strongly would prolong its life
  // for as long as such a copy exists.
  std::weak_ptr<SdkWorker> worker = worker_;
  const std::int32_t result = options_.setupResult;
  const auto wait = delay();
  return [worker, result, wait](const SetupRequest&, std::function<void(std::int32_t)> answer) {
    if (const auto sdkThread = worker.lock()) {
      // Plays a user who finishes after the configured delay, always with the same result. The
      // answer goes through the worker and not straight back, so a launch returns before its
      // result arrives.
      sdkThread->post([answer = std::move(answer), result] { answer(result); }, wait);
    }
  };
}

JavaValue CallerIdSdkSimulation::spamBlockerSnapshot() {
  // One copy of the state supplies both fields, so the snapshot cannot mix values from before and
  // after a concurrent change.
  const CallerIdSdkState now = state();
  std::shared_ptr<JavaObject> snapshot = vm_.newObject(names::kSpamBlockerSnapshot);
  snapshot->setField(kSnapshotUnknown, now.blockUnknownSpammers);
  snapshot->setField(kSnapshotForeign, now.blockForeignNumbers);
  return snapshot;
}

void CallerIdSdkSimulation::takeSetupConfig(const JavaValue& value) {
  if (value.isNull()) {
    throw java::JavaError("java.lang.NullPointerException: " + str(names::kCallerIdSdk) +
                          ".setGameSetupConfig: the configuration is null");
  }
  const JavaObject& object = *value.asObject();
  // The configuration is filled in a local and moved into place at the end. A field that fails to
  // convert therefore leaves the previous one untouched, and `setupConfig` never returns a
  // half-read one. Changes the game makes to its Java object afterwards have no effect until it is
  // passed in again.
  GameSetupConfig config;
  for (const auto& field : GameSetupConfig::kBooleanFields) {
    config.*field.value = object.field(field.name).asBoolean(field.name);
  }
  for (const auto& field : GameSetupConfig::kStringFields) {
    const JavaValue text = object.field(field.name);
    // A string field left null in Java is taken as empty text.
    config.*field.value = text.isNull() ? std::string() : text.asString(field.name);
  }
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

void CallerIdSdkSimulation::registerHandler(const JavaValue& handler) {
  std::lock_guard lock(mutex_);
  // Only one handler is kept, so registering another replaces the first.
  handler_ = handler.isNull() ? nullptr : handler.asProxy();
}

// Opens the setup screens and arranges for their result to reach `deliverSetupResult` on the
// worker. The request code goes to the screens only; the game's handler receives just the result.
void CallerIdSdkSimulation::launchSetup(std::int32_t requestCode) {
  SetupScreens screens;
  SetupRequest request;
  {
    std::lock_guard lock(mutex_);
    // Testing and setting `screensOpen_` under one lock means that of two launches at once only
    // one opens the screens. The flag stays set until the result is delivered, so a launch in
    // between is ignored with a warning.
    if (screensOpen_) {
      engine::Log::warning(fmt::format(
          "CallerIdSdk: the setup screens are already open; launchSetupForResult({}) is ignored",
          requestCode));
      return;
    }
    screensOpen_ = true;
    // The screens and the configuration are copied out so that the screens run without the lock.
    // They may take long, answer from within the call, or be replaced meanwhile by
    // `setSetupScreens`.
    screens = screens_;
    request = SetupRequest{requestCode, config_};
  }
  // The screens answer once; the answer travels to the SDK's thread.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<SdkWorker> worker = worker_;
  screens(request, [this, worker, answered](std::int32_t result) {
    // `exchange` returns the old value, so just the first answer gets false and passes, even if
    // two threads answer at once. A second one must not get through: it would deliver another
    // result to the game and could clear `screensOpen_` for a later launch.
    if (answered->exchange(true)) {
      engine::Log::warning(fmt::format(
          "CallerIdSdk: the setup screens answered twice; the answer {} is ignored", result));
      return;
    }
    // An answer that comes after the worker is gone is dropped.
    if (const auto sdkThread = worker.lock()) {
      sdkThread->post([this, result] { deliverSetupResult(result); });
    }
  });
}

void CallerIdSdkSimulation::deliverSetupResult(std::int32_t result) {
  std::shared_ptr<java::JavaProxy> handler;
  {
    std::lock_guard lock(mutex_);
    // Cleared before the handler is invoked, so the handler may launch the setup again. The
    // handler is read now and not at launch, so one registered while the screens were open still
    // gets the result.
    screensOpen_ = false;
    handler = handler_;
  }
  // Any other result leaves the state as it was. The flags change before the handler hears of it,
  // so a handler that asks `isSetupDone` at once gets true.
  if (result == kSetupOk) {
    change([](CallerIdSdkState& state) {
      state.setupDone = true;
      state.registered = true;
      state.initialized = true;
      state.adsConsentGranted = true;
      state.phoneGranted = true;
      state.drawOnTopGranted = true;
      state.notificationAccessGranted = true;
    });
  }
  if (!handler) {
    engine::Log::warning(fmt::format(
        "CallerIdSdk: the setup finished with {} but no message handler is registered", result));
    return;
  }
  // The local pointer keeps the proxy alive even if the game unregisters it during this call.
  vm_.invokeProxy(handler, "onSetupResult", {result});
}

// Returns at once; the flags change and the callback runs on the worker after the delay. Until
// then queries such as `isRegistered` give the old answer.
void CallerIdSdkSimulation::unregister(const JavaValue& callback) {
  worker_->post(
      [this, callback] {
        // A failure reports the error and changes nothing, so the game still counts as registered.
        if (!options_.unregisterSucceeds) {
          answer(callback, "onUnregisterError", {makeError("unregistering failed: no connection")});
          return;
        }
        // Undoes only part of what a setup grants: `isSetupDone` turns false, while the ads
        // consent and the permissions stay, as they would when a user leaves the service without
        // touching the phone's settings.
        change([](CallerIdSdkState& state) {
          state.setupDone = false;
          state.registered = false;
          state.initialized = false;
        });
        answer(callback, "onUnregisterSuccess", {});
      },
      delay());
}

// Follows the pattern of `unregister`: the work waits on the worker and the outcome goes to the
// callback.
void CallerIdSdkSimulation::showPrivacyOptions(const JavaValue& callback) {
  worker_->post(
      [this, callback] {
        if (!options_.consentSucceeds) {
          answer(callback, "onConsentError", {makeError("the privacy options form failed")});
          return;
        }
        // Set before the callback runs, so `isAdsConsentGranted` is already true inside
        // `onConsentSuccess`. A form that fails leaves an earlier consent in place.
        setFlag(&CallerIdSdkState::adsConsentGranted, true);
        answer(callback, "onConsentSuccess", {});
      },
      delay());
}

void CallerIdSdkSimulation::answer(const JavaValue& proxy, std::string_view method,
                                   const JavaArgs& args) {
  // The game may pass no callback; the state has changed by then and only the notice is skipped.
  if (proxy.isNull()) return;
  vm_.invokeProxy(proxy.asProxy(), method, args);
}

JavaValue CallerIdSdkSimulation::makeError(std::string message) {
  // Goes through the error class's one-string constructor, which puts the text into its `message`
  // field.
  return vm_.newObject(names::kSdkError, {JavaValue(std::move(message))});
}

}  // namespace javaside
