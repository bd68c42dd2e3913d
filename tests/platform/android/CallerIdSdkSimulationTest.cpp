// The simulated caller-ID SDK as the game's bridge drives it: queries and
// settings, the setup screens and their result, unregistration, consent,
// the persisted state, and the errors of bad calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RecordingProxy.h"
#include "platform/android/AndroidJavaSide.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/SimulatedClock.h"
#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaObjectRef.h"
#include "platform/java/JavaVm.h"
#include "platform/storage/MemoryIntStore.h"
#include "platform/storage/SqliteIntStore.h"
#include "support/EngineTest.h"
#include "support/Eventually.h"

namespace {

namespace fs = std::filesystem;
namespace names = java::names;
using java::JavaClassRef;
using java::JavaObjectRef;
using java::JavaValue;
using javaside::CallerIdSdkSimulation;
using javaside::CallerIdSdkState;
using javaside::GameSetupConfig;
using javaside_testing::RecordingProxy;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

using Options = CallerIdSdkSimulation::Options;

// Takes the options by value, so a test can fill in what it cares about and have just the answer
// delay replaced. On the real clock an answer is then due 0.01 s after the call, which keeps
// waitForIdle short.
Options quick(Options options = {}) {
  options.answerDelaySeconds = 0.01;
  return options;
}

// A store the test can still read after handing it to the simulation.
class SharedStore final : public engine::IntStore {
 public:
  // The simulation takes sole ownership of its store through a unique_ptr. This wrapper is what it
  // owns, while the numbers sit in the shared MemoryIntStore, so the fixture sees each write as it
  // lands and can seed values beforehand.
  explicit SharedStore(std::shared_ptr<engine::MemoryIntStore> values)
      : values_(std::move(values)) {}
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
    return values_->getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override { values_->setInt(key, value); }
  bool hasKey(std::string_view key) const override { return values_->hasKey(key); }

 private:
  std::shared_ptr<engine::MemoryIntStore> values_;
};

// The state expected after a successful setup on the default options. It is compared as a whole,
// so the fields left alone here, such as showAds and the blocking settings, are asserted to keep
// their defaults. A new state field that setup changes must be added here too.
CallerIdSdkState setUpState() {
  CallerIdSdkState state;
  state.initialized = state.setupDone = state.registered = state.adsConsentGranted = true;
  state.phoneGranted = state.drawOnTopGranted = state.notificationAccessGranted = true;
  state.loggedInToGoogle = true;
  return state;
}

class CallerIdSdkSimulationTest : public testing_support::EngineTest {
 protected:
  // The VM has to exist before the Java side that is built on it, which the order of the member
  // declarations guarantees. Installing it lets JavaClassRef, which is given no more than a class
  // name, find the classes.
  CallerIdSdkSimulationTest()
      : vm(std::make_shared<java::JavaVm>()), android(*vm, host->sharedDispatcher()) {
    java::JavaVm::install(vm);
  }
  // The members would be destroyed only after this body, when the VM is no longer installed.
  // Resetting the simulation first lets it shut down, along with its SDK thread, while its VM is
  // still in place.
  ~CallerIdSdkSimulationTest() override {
    sdk.reset();
    java::JavaVm::install(nullptr);
  }

  // Nothing is simulated until a test calls this, because the options and the stored state must be
  // fixed before construction. Without a stored state the store is empty and the simulation treats
  // the run as a first one.
  void start(Options options = quick(), const std::optional<CallerIdSdkState>& stored = {}) {
    // Written before the simulation exists, so that it starts from these values as a later run
    // would, not from the options.
    if (stored) stored->save(*values, CallerIdSdkState{});
    sdk = std::make_unique<CallerIdSdkSimulation>(*vm, std::make_unique<SharedStore>(values),
                                                  options);
  }

  // The game's way in: a fresh handle to the SDK instance.
  JavaObjectRef instance() {
    return JavaClassRef(names::kCallerIdSdk)
        .getStatic<JavaObjectRef>("Companion")
        .call<JavaObjectRef>("getInstance");
  }
  // Launches through the same static Companion path as the game. The second argument is passed as
  // null and accepted, while a null activity is refused, as the bad calls below show.
  void launch(std::int32_t requestCode = 123) {
    JavaClassRef(names::kSetupLauncher)
        .getStatic<JavaObjectRef>("Companion")
        .call("launchSetupForResult", {android.activity(), JavaValue(), requestCode});
  }
  // Goes through the bridge class and not through the simulation object, so the registration
  // itself is exercised. The proxy must be owned by a shared_ptr, since value() relies on
  // shared_from_this().
  void registerHandler(const std::shared_ptr<RecordingProxy>& handler) {
    JavaClassRef(names::kGameBridge)
        .getStatic<JavaObjectRef>("INSTANCE")
        .call("registerMessageHandler", {handler->value()});
  }
  // Checks both that the caller was not the test's own thread and that it was the SDK's. With no
  // recorded calls it checks nothing, so tests assert the expected methods separately. It reads
  // the thread id from the simulation, which must still be alive.
  void expectOnTheSdkThread(const RecordingProxy& proxy) {
    for (const RecordingProxy::Call& call : proxy.calls()) {
      EXPECT_NE(call.thread, std::this_thread::get_id()) << call.method;
      EXPECT_EQ(call.thread, sdk->sdkThreadId()) << call.method;
    }
  }

  // Declaration order matters: android is constructed from *vm, and reverse destruction lets it go
  // before the fixture's reference to the VM.
  std::shared_ptr<java::JavaVm> vm;
  javaside::AndroidJavaSide android;
  std::shared_ptr<engine::MemoryIntStore> values = std::make_shared<engine::MemoryIntStore>();
  // Null until start() is called, or until a test builds the simulation itself.
  std::unique_ptr<CallerIdSdkSimulation> sdk;
};

TEST_F(CallerIdSdkSimulationTest, AFirstRunTakesItsStateFromTheOptionsAndStoresIt) {
  Options options = quick();
  options.gdprCountry = true;
  options.loggedInToGoogle = false;
  start(options);

  JavaObjectRef sdkInstance = instance();
  EXPECT_EQ(sdkInstance.className(), names::kCallerIdSdk);
  EXPECT_TRUE(sdkInstance.call<bool>("isGdprCountry"));
  EXPECT_FALSE(sdkInstance.call<bool>("isLoggedInToGoogle"));
  EXPECT_FALSE(sdkInstance.call<bool>("isSetupDone"));
  EXPECT_FALSE(sdkInstance.call<bool>("isRegistered"));
  EXPECT_FALSE(sdkInstance.call<bool>("isAdsConsentGranted"));
  // Asked of the Companion, unlike the queries above, which go to the instance.
  EXPECT_FALSE(JavaClassRef(names::kCallerIdSdk)
                   .getStatic<JavaObjectRef>("Companion")
                   .call<bool>("isInitialized"));
  // The fallback of -1 tells a stored 0 from an absent key: if setup_done had not been written,
  // getInt would return -1 and not 0. The first run must therefore store its false values as well.
  EXPECT_EQ(values->getInt("gdpr_country", -1), 1);
  EXPECT_EQ(values->getInt("logged_in_to_google", -1), 0);
  EXPECT_EQ(values->getInt("setup_done", -1), 0);
}

// One way the setup screens can end. The name becomes the suffix of the generated test's name, so
// it has to be alphanumeric and unique within the suite.
struct SetupOutcome {
  std::string name;
  std::int32_t result;
  // Whether the result code should change the state; of the codes listed below, -1 alone does.
  bool completesSetup;
};

class CallerIdSdkSetupResultTest : public CallerIdSdkSimulationTest,
                                   public ::testing::WithParamInterface<SetupOutcome> {};

TEST_P(CallerIdSdkSetupResultTest, TheResultReachesTheHandlerOnTheSdkThread) {
  // On a clock of the test's own: the answer comes when the clock passes its
  // delay, never earlier, whatever the threads' pace.
  const auto clock = std::make_shared<engine::SimulatedClock>();
  // The delay stays at 0.01 s but is measured on the simulated clock, so the checks below look at
  // 0.005 s and then at exactly 0.01 s.
  Options options = quick();
  options.setupResult = GetParam().result;
  options.clock = clock;
  start(options);
  // Taken before the launch, so the outcomes that do not complete the setup can be compared
  // against the entire earlier state.
  const CallerIdSdkState before = sdk->state();
  auto handler = RecordingProxy::make(names::kSetupResultHandler);
  registerHandler(handler);

  launch();
  EXPECT_THAT(handler->calls(), IsEmpty());  // the screens answer later, not inside the call
  clock->advanceTo(options.answerDelaySeconds / 2);
  EXPECT_THAT(handler->calls(), IsEmpty());
  clock->advanceTo(options.answerDelaySeconds);
  // No real waiting is needed: advancing the clock has already run the task that was due, so a
  // zero timeout only confirms that nothing is left queued.
  ASSERT_TRUE(sdk->waitForIdle(0ms));

  // An ASSERT, because the next line indexes the first call and must not run on an empty list.
  ASSERT_THAT(handler->methods(), ElementsAre("onSetupResult"));
  EXPECT_EQ(handler->calls()[0].args[0].asInt(), GetParam().result);
  expectOnTheSdkThread(*handler);

  const CallerIdSdkState after = sdk->state();
  if (GetParam().completesSetup) {
    EXPECT_EQ(after, setUpState());
    EXPECT_TRUE(instance().call<bool>("isSetupDone"));
    JavaObjectRef permissions = instance().call<JavaObjectRef>("getPermissionState");
    EXPECT_TRUE(permissions.call<bool>("isPhoneGranted"));
    EXPECT_TRUE(permissions.call<bool>("isDrawOnTopGranted"));
    EXPECT_TRUE(permissions.call<bool>("isNotificationAccessGranted"));
    // The change must reach the store too, not only the state in memory.
    EXPECT_EQ(values->getInt("setup_done"), 1);
  } else {
    // A cancelled or failed setup leaves the whole state as it was, including the permissions and
    // the consent, not just setupDone.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(instance().call<bool>("isSetupDone"));
  }
  // With a handler registered, the warning about an undeliverable result must not appear,
  // whichever way the setup ended.
  EXPECT_THAT(log->messages(engine::LogLevel::Warning), IsEmpty());
}

// The codes -1 and 0 match Android's RESULT_OK and RESULT_CANCELED, so success is the negative
// number and 0 is not.
INSTANTIATE_TEST_SUITE_P(Outcomes, CallerIdSdkSetupResultTest,
                         ::testing::Values(SetupOutcome{"Ok", -1, true},
                                           SetupOutcome{"Canceled", 0, false},
                                           SetupOutcome{"Error", -2, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CallerIdSdkSimulationTest, TheScreensOpenOnceAndTheirLateAnswerStillGoesToTheSdkThread) {
  start();
  std::vector<CallerIdSdkSimulation::SetupRequest> requests;
  std::function<void(std::int32_t)> answer;
  // Replaces the automatic answer: the screens only note the request and keep the reply function,
  // so the test decides when and from which thread the setup ends.
  sdk->setSetupScreens([&](const CallerIdSdkSimulation::SetupRequest& request,
                           std::function<void(std::int32_t)> reply) {
    requests.push_back(request);
    answer = std::move(reply);
  });
  // The config is handed over before the launch because the request carries the config the SDK
  // holds when the screens open.
  JavaObjectRef config = JavaClassRef(names::kGameSetupConfig).construct();
  config.set("subtitle", "Remove Ads");
  instance().call("setGameSetupConfig", {config});
  auto handler = RecordingProxy::make(names::kSetupResultHandler);
  registerHandler(handler);

  launch(123);
  // The first request stays in charge: the callback is not invoked again, so requests keeps its
  // single entry with code 123, and the refusal shows up as a warning.
  launch(124);  // still open: ignored
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestCode, 123);
  ASSERT_TRUE(requests[0].config.has_value());
  EXPECT_EQ(requests[0].config->subtitle, "Remove Ads");
  EXPECT_THAT(log->messages(engine::LogLevel::Warning),
              ElementsAre(HasSubstr("launchSetupForResult(124) is ignored")));

  answer(-1);  // from the main thread, as a desktop dialog would
  answer(-1);  // a second answer is not delivered
  // This test runs on real time, so the SDK thread needs a moment to deliver. The timeout is an
  // upper bound for a hang, not the expected duration.
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
  // Exactly one entry, although the reply was called twice.
  ASSERT_THAT(handler->methods(), ElementsAre("onSetupResult"));
  expectOnTheSdkThread(*handler);
  EXPECT_TRUE(sdk->state().setupDone);

  launch(125);  // answered: the screens may open again
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(CallerIdSdkSimulationTest, AResultWithNoHandlerStillCountsAndIsReported) {
  start();
  // Registering first and then unregistering shows that removal takes effect, which a handler that
  // had never been registered could not show.
  auto handler = RecordingProxy::make(names::kSetupResultHandler);
  registerHandler(handler);
  JavaClassRef(names::kGameBridge)
      .getStatic<JavaObjectRef>("INSTANCE")
      .call("unregisterMessageHandler");

  launch();
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
  EXPECT_THAT(handler->calls(), IsEmpty());
  // The state is updated whether or not somebody listens, so a game without a handler still finds
  // the setup done when it asks.
  EXPECT_TRUE(sdk->state().setupDone);
  EXPECT_THAT(log->messages(engine::LogLevel::Warning),
              ElementsAre("CallerIdSdk: the setup finished with -1 but no message handler is "
                          "registered"));
}

// Shared by the unregistration and consent suites; as above, the name becomes part of the test's
// name.
struct Answer {
  std::string name;
  bool succeeds;
  // Read by the unregistration test only. The consent test passes its callback in both of its
  // cases.
  bool withCallback;
};

class CallerIdSdkUnregisterTest : public CallerIdSdkSimulationTest,
                                  public ::testing::WithParamInterface<Answer> {};

TEST_P(CallerIdSdkUnregisterTest, ClearsTheSetupOnlyWhenItSucceeds) {
  Options options = quick();
  options.unregisterSucceeds = GetParam().succeeds;
  // Starts from a completed setup, since on a first run the three flags would already be false and
  // clearing them would prove nothing.
  start(options, setUpState());
  auto callback = RecordingProxy::make(names::kUnregisterCallback);

  // Without a callback the game passes a Java null, and the unregistration still has to run.
  instance().call("unregister", {GetParam().withCallback ? callback->value() : JavaValue()});
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));

  CallerIdSdkState expected = setUpState();
  // Success clears three flags. The permissions, the ads consent and the Google login survive it,
  // which the comparison of the whole state confirms; a failure changes nothing.
  if (GetParam().succeeds) expected.setupDone = expected.registered = expected.initialized = false;
  EXPECT_EQ(sdk->state(), expected);
  EXPECT_EQ(values->getInt("setup_done"), GetParam().succeeds ? 0 : 1);
  if (!GetParam().withCallback) {
    EXPECT_THAT(callback->calls(), IsEmpty());
  } else if (GetParam().succeeds) {
    EXPECT_THAT(callback->methods(), ElementsAre("onUnregisterSuccess"));
  } else {
    // ASSERT guards the indexing below. The error arrives as a Java object with a message field,
    // not as an exception out of unregister.
    ASSERT_THAT(callback->methods(), ElementsAre("onUnregisterError"));
    const std::shared_ptr<java::JavaObject> error = callback->calls()[0].args[0].asObject();
    EXPECT_EQ(error->className(), names::kSdkError);
    EXPECT_THAT(error->field("message").asString(), HasSubstr("unregistering failed"));
  }
  expectOnTheSdkThread(*callback);
  // Covers the null callback in particular: having nobody to tell must not be logged as an error.
  EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, CallerIdSdkUnregisterTest,
                         ::testing::Values(Answer{"Succeeds", true, true},
                                           Answer{"Fails", false, true},
                                           Answer{"SucceedsWithoutCallback", true, false}),
                         [](const auto& info) { return info.param.name; });

class CallerIdSdkConsentTest : public CallerIdSdkSimulationTest,
                               public ::testing::WithParamInterface<Answer> {};

TEST_P(CallerIdSdkConsentTest, GrantsConsentOnlyWhenTheFormSucceeds) {
  Options options = quick();
  options.consentSucceeds = GetParam().succeeds;
  options.gdprCountry = true;
  start(options);
  auto callback = RecordingProxy::make(names::kConsentResultCallback);

  // Consent is reached in two steps: the instance hands out the dialog, and the dialog takes the
  // activity and the callback. Its answer comes later, hence the wait before the state is read.
  instance()
      .call<JavaObjectRef>("getConsentDialog")
      .call("showPrivacyOptionsForm", {android.activity(), callback->value()});
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));

  // A first run starts without consent, so a failed form has to leave this false.
  EXPECT_EQ(instance().call<bool>("isAdsConsentGranted"), GetParam().succeeds);
  if (GetParam().succeeds) {
    EXPECT_THAT(callback->methods(), ElementsAre("onConsentSuccess"));
  } else {
    ASSERT_THAT(callback->methods(), ElementsAre("onConsentError"));
    EXPECT_EQ(callback->calls()[0].args[0].asObject()->className(), names::kSdkError);
  }
  expectOnTheSdkThread(*callback);
}

INSTANTIATE_TEST_SUITE_P(Answers, CallerIdSdkConsentTest,
                         ::testing::Values(Answer{"Succeeds", true, true},
                                           Answer{"Fails", false, true}),
                         [](const auto& info) { return info.param.name; });

// The first snapshot precedes both changes and the second lies between them. So before reads false
// and false, after reads true for unknown numbers and false for foreign ones, and the live
// settings end up true and true.
TEST_F(CallerIdSdkSimulationTest, ASpamBlockerSnapshotKeepsTheValuesOfItsMoment) {
  start();
  JavaObjectRef spam = instance().call<JavaObjectRef>("getSpamBlockerSettings");
  JavaObjectRef before = spam.call<JavaObjectRef>("getSettingsSync");
  // The setter says spammers and the snapshot's getter says numbers, but both refer to the same
  // setting. It takes effect within the call, so no wait for the SDK thread is needed.
  spam.call("setBlockUnknownSpammersSync", {true});
  JavaObjectRef after = spam.call<JavaObjectRef>("getSettingsSync");
  spam.call("setBlockForeignNumbersSync", {true});

  EXPECT_FALSE(before.call<bool>("isBlockUnknownNumbers"));
  EXPECT_FALSE(before.call<bool>("isBlockForeignNumbers"));
  EXPECT_TRUE(after.call<bool>("isBlockUnknownNumbers"));
  EXPECT_FALSE(after.call<bool>("isBlockForeignNumbers"));
  EXPECT_TRUE(spam.call<bool>("getBlockUnknownSpammersSync"));
  EXPECT_TRUE(spam.call<bool>("getBlockForeignNumbersSync"));
}

TEST_F(CallerIdSdkSimulationTest, TheStatePersistsInTheSaveFileAcrossRuns) {
  // The seed and the fixture's address keep concurrent test processes from sharing a directory.
  // Leftovers are removed first, as an old save file would turn the first run into a later one.
  const fs::path dir =
      fs::temp_directory_path() /
      ("callerid-sdk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  fs::remove_all(dir);
  const fs::path file = dir / "save.db";
  // Each call opens a new store on the same file and under the same name, so the two runs have
  // nothing but the file in common.
  const auto sqliteStore = [&] {
    return std::make_unique<engine::SqliteIntStore>(file, "callerid_sdk");
  };
  CallerIdSdkState firstRun;
  {
    // Built by hand instead of with start(), which would supply the in-memory store.
    sdk = std::make_unique<CallerIdSdkSimulation>(*vm, sqliteStore(), quick());
    JavaObjectRef sdkInstance = instance();
    sdkInstance.call("setShowAds", {true});
    sdkInstance.call<JavaObjectRef>("getUserSettingsRepository")
        .call("setAfterCallEnabled", {true});
    sdkInstance.call<JavaObjectRef>("getSpamBlockerSettings")
        .call("setBlockForeignNumbersSync", {true});
    launch();
    ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
    // Copied before the reset, because the state is gone with the simulation. The reset also
    // releases the first store before the second one opens the file.
    firstRun = sdk->state();
    sdk.reset();
  }
  EXPECT_TRUE(firstRun.setupDone);
  EXPECT_TRUE(firstRun.showAds);
  EXPECT_TRUE(firstRun.afterCallEnabled);
  EXPECT_TRUE(firstRun.blockForeignNumbers);

  // The next run: another process, another VM; options that only a first run would use.
  auto nextVm = std::make_shared<java::JavaVm>();
  Options other = quick();
  other.gdprCountry = true;
  other.loggedInToGoogle = false;
  // The options here contradict the stored values on purpose. If they won over the file,
  // gdprCountry and loggedInToGoogle would differ from the first run and the comparison would
  // fail.
  CallerIdSdkSimulation next(*nextVm, sqliteStore(), other);
  EXPECT_EQ(next.state(), firstRun);
  EXPECT_THAT(errors(), IsEmpty());
  fs::remove_all(dir);
}

TEST_F(CallerIdSdkSimulationTest, TheGameSetupConfigKeepsTheGamesValuesAndTheSdkDefaults) {
  start();
  EXPECT_FALSE(sdk->setupConfig().has_value());
  JavaObjectRef config = JavaClassRef(names::kGameSetupConfig).construct();
  const GameSetupConfig defaults;
  // A newly constructed Java config must carry the defaults of the C++ struct, so that fields the
  // game never sets mean the same on both sides.
  EXPECT_EQ(config.get("includeAppIcon").asBoolean(), defaults.includeAppIcon);
  EXPECT_EQ(config.get("subtitle").asString(), defaults.subtitle);

  config.set("includeAppIcon", true);
  config.set("includeSkipButton", true);
  config.set("backButtonColor", "#9999FF");
  config.set("subtitle", "Remove Ads");
  instance().call("setGameSetupConfig", {config});
  config.set("subtitle", "changed afterwards");  // the SDK keeps its own copy

  // Starts from the defaults and repeats just the four fields the game set, so the comparison also
  // catches a field that was changed by accident.
  GameSetupConfig expected;
  expected.includeAppIcon = true;
  expected.includeSkipButton = true;
  expected.backButtonColor = "#9999FF";
  expected.subtitle = "Remove Ads";
  EXPECT_EQ(sdk->setupConfig(), expected);
}

// The call is kept as a function so that it runs inside the try block and not while the table is
// being built.
struct BadCall {
  std::string name;
  std::function<void()> call;
  std::string says;  // part of the error's message
};

TEST_F(CallerIdSdkSimulationTest, BadCallsRaiseJavaErrorsNamingTheClassAndMember) {
  start();
  // Arguments are matched by exact Java kind, without conversion: the int 1 is not accepted as a
  // boolean, nor the string "123" as an int.
  const BadCall cases[] = {
      {"setShowAds with an int", [this] { instance().call("setShowAds", {std::int32_t{1}}); },
       "argument 1 of com.cidpartner.sdk.CallerIdSdk.setShowAds must be boolean"},
      {"an unknown method", [this] { instance().call("isPremium"); },
       "no method \"isPremium\" in com.cidpartner.sdk.CallerIdSdk"},
      {"unregister with the wrong proxy",
       [this] {
         // Being a proxy is not enough; the interface name it was made with must be the one the
         // method declares.
         instance().call("unregister",
                         {RecordingProxy::make(names::kConsentResultCallback)->value()});
       },
       "com.cidpartner.sdk.CallerIdSdk.unregister must be "
       "com.cidpartner.sdk.CallerIdSdk$IUnregisterCallback"},
      {"launch without an activity",
       [this] {
         // Null passes as an argument of an object type, so this error comes from the launcher's
         // own check and names the activity instead of an argument position.
         JavaClassRef(names::kSetupLauncher)
             .getStatic<JavaObjectRef>("Companion")
             .call("launchSetupForResult", {JavaValue(), JavaValue(), std::int32_t{123}});
       },
       "CallerIdSdk$SetupLauncher$Companion.launchSetupForResult: the activity is null"},
      {"launch with a string request code",
       [this] {
         JavaClassRef(names::kSetupLauncher)
             .getStatic<JavaObjectRef>("Companion")
             .call("launchSetupForResult", {android.activity(), JavaValue(), "123"});
       },
       "argument 3 of com.cidpartner.sdk.CallerIdSdk$SetupLauncher$Companion."
       "launchSetupForResult must be int"},
      {"setGameSetupConfig with another object",
       [this] { instance().call("setGameSetupConfig", {android.activity()}); },
       "CallerIdSdk.setGameSetupConfig must be com.cidpartner.sdk.CidGameSetupConfig"},
      {"a missing config field",
       [this] { JavaClassRef(names::kGameSetupConfig).construct().set("darkMode", true); },
       "no field \"darkMode\" in com.cidpartner.sdk.CidGameSetupConfig"},
      {"a config field of the wrong kind",
       [this] { JavaClassRef(names::kGameSetupConfig).construct().set("subtitle", false); },
       "field com.cidpartner.sdk.CidGameSetupConfig.subtitle is String"},
      {"the bridge's missing field",
       [this] { JavaClassRef(names::kGameBridge).getStaticValue("Companion"); },
       "no static field \"Companion\" in com.cidpartner.sdk.game.CidGameBridge"},
  };
  // A call that does not throw is recorded with ADD_FAILURE, which does not end the test, so the
  // remaining cases still run.
  for (const BadCall& bad : cases) {
    try {
      bad.call();
      ADD_FAILURE() << bad.name << ": no error";
    } catch (const java::JavaError& error) {
      EXPECT_THAT(error.what(), HasSubstr(bad.says)) << bad.name;
    }
  }
  // Waiting first gives a wrongly accepted launch the time to finish, which would show up as
  // setupDone being true.
  ASSERT_TRUE(sdk->waitForIdle(testing_support::kHangBound));
  EXPECT_EQ(sdk->state().setupDone, false);
  // Handles taken on the way to an error, such as the Companion and instance references, must be
  // released when the exception unwinds.
  EXPECT_EQ(vm->openHandles(), 0);
}

// On real time the answers are due long after the test; on a clock of the
// test's own, the clock passes their moment once the SDK is gone.
class CallerIdSdkDestroyTest : public CallerIdSdkSimulationTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(CallerIdSdkDestroyTest, DestroyingTheSdkDropsItsPendingResults) {
  const bool stepped = GetParam();
  // A null clock selects real time. There the delay is 600 s, far beyond the 60 s bound below, so
  // a destructor that waited for its answers would be noticed.
  const auto clock = stepped ? std::make_shared<engine::SimulatedClock>() : nullptr;
  Options options = quick();
  options.answerDelaySeconds = stepped ? 0.3 : 600.0;
  options.clock = clock;
  start(options);
  auto handler = RecordingProxy::make(names::kSetupResultHandler);
  registerHandler(handler);
  auto callback = RecordingProxy::make(names::kUnregisterCallback);
  // Fetched while the SDK is alive, so that a handle outliving it can be tried at the end.
  JavaObjectRef sdkInstance = instance();
  launch();
  // Two answers are now pending, the setup result and the unregistration, each with its own
  // receiver.
  sdkInstance.call("unregister", {callback->value()});

  const auto start = std::chrono::steady_clock::now();
  sdk.reset();
  // At once on any machine; the bound only tells it from waiting for the delay.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
  // Moves well past the 0.3 s at which both answers were due, so a task that had survived on the
  // clock would run here and reach a proxy.
  if (clock) clock->advanceTo(1.0);
  EXPECT_THAT(handler->calls(), IsEmpty());
  EXPECT_THAT(callback->calls(), IsEmpty());
  try {
    // A handle that outlives the SDK must raise a JavaError the game can catch, not return a stale
    // value.
    sdkInstance.call<bool>("isSetupDone");
    ADD_FAILURE() << "a call reached the destroyed SDK";
  } catch (const java::JavaError& error) {
    EXPECT_THAT(error.what(), HasSubstr("the caller-ID SDK has shut down"));
  }
}

// Bool() runs the test with false and with true, and the generator turns these into RealTime and
// Stepped.
INSTANTIATE_TEST_SUITE_P(Clocks, CallerIdSdkDestroyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stepped" : "RealTime"; });

}  // namespace
