/*
 * Drives the static functions of CallerIdSdkBridge against a scripted Java side and compares the
 * journal of Java calls, line by line, with the expected one. The fixture starts off Android,
 * where operations answer defaults, and onAndroid() switches the Java path on. java.state holds
 * the answers the SDK gives and takes the values written to it, while the count of open handles
 * shows whether the bridge released what it took. Answers that arrive through a callback run the
 * game's actions at the next host->tick(), so a test has to answer first and then tick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "callerid/CallerIdFixture.h"
#include "callerid/CallerIdSdkBridge.h"
#include "platform/engine/TextFormat.h"
#include "platform/java/JavaError.h"

namespace callerid_testing {
namespace {

namespace names = java::names;
using game::CallerIdSdkBridge;

// Adds nothing to the shared fixture; the name of its own keeps these tests in a separate suite.
class CallerIdSdkBridgeTest : public CallerIdFixture {};

// The journal writes an object argument as its class name in angle brackets. Texts appear in
// quotes, while null and numbers stand bare.
const std::string kActivityArg = Line("<", names::kHostActivity) + ">";

// Comparing the whole journal makes an extra, missing or reordered call fail. The configuration
// has to be filled before it is handed over, and the handler is registered last.
TEST_F(CallerIdSdkBridgeTest, StartUpOnAndroidSendsTheConfigurationInOrderThenRegistersTheHandler) {
  onAndroid();
  CallerIdSdkBridge::RegisterStartUp(*host);
  host->start();

  const std::string config(names::kGameSetupConfig);
  // A constructor shows as new, a field write as an assignment and a call with its arguments. The
  // journal has one line for a write, so changing a colour or switch in the bridge means changing
  // its line here.
  const std::vector<std::string> expected = {
      Line(names::kCallerIdSdk, ".Companion"),
      Line(names::kCallerIdSdkCompanion, ".getInstance()"),
      "new " + config + "()",
      config + ".includeAppIcon = true",
      config + ".includePrivacyPolicyText = false",
      config + ".useCustomRawResourceImage = true",
      config + ".useCustomRawBackgroundResourceImage = true",
      config + ".useCustomRawResourceTextFont = true",
      config + ".includeBackButton = true",
      config + ".includeSkipButton = true",
      config + ".backButtonColor = \"#9999FF\"",
      config + ".turnOnButtonColor = \"#FF3333\"",
      config + ".textButtonColor = \"#FFFFFF\"",
      config + ".backgroundColor = \"#000000\"",
      config +
          ".subtitle = \"Remove Ads, allow Spam Blocker to identify unknown callers and "
          "block spam calls\"",
      Line(names::kCallerIdSdk, ".setGameSetupConfig(<" + config + ">)"),
      Line(names::kGameBridge, ".INSTANCE"),
      Line(names::kGameBridge, ".registerMessageHandler(<proxy of ") +
          std::string(names::kSetupResultHandler) + ">)",
  };
  EXPECT_EQ(calls(), expected);
  ASSERT_NE(java.messageHandler, nullptr);
  // Has to stop the test on failure, since the title check that follows dereferences the
  // configuration.
  ASSERT_NE(java.setupConfig, nullptr);
  // A field the game does not write keeps the SDK's own value.
  EXPECT_EQ(java.setupConfig->field("title").asString(), "SDK title");
  // The Java side still holds the handler and the configuration here, yet the count is zero: what
  // Java keeps is not a handle the bridge has left open.
  EXPECT_EQ(java.vm->openHandles(), 0);
  EXPECT_TRUE(errors().empty());
}

// onAndroid() is left out on purpose. Class lookups are counted apart from calls, so a bridge that
// looked a class up and then stopped would pass the call count and fail the lookup count.
TEST_F(CallerIdSdkBridgeTest, StartUpOffAndroidRegistersNoHandlerAndTouchesNoJava) {
  CallerIdSdkBridge::RegisterStartUp(*host);
  host->start();

  EXPECT_EQ(java.messageHandler, nullptr);
  EXPECT_EQ(java.vm->callCount(), 0u);
  EXPECT_EQ(java.vm->classLookups(), 0u);
  EXPECT_TRUE(errors().empty());
}

// One bridge operation and what it gives off Android. Turning booleans, optional records and
// commands into text lets one table hold operations with different return types.
struct OffAndroidCase {
  const char* operation;
  std::function<std::string()> run;  // the answer's text form, "" for commands
  std::string expected;
};

// Uses the engine's own formatting, so a boolean reads True or False as it does inside the
// records.
std::string Text(bool value) {
  return engine::toText(value);
}

// An empty optional reads "none", which sets it apart from a record whose flags are all false;
// that one would print its name and fields.
template <typename Record>
std::string Text(const std::optional<Record>& record) {
  return record ? record->ToString() : "none";
}

TEST_F(CallerIdSdkBridgeTest, OffAndroidEveryOperationAnswersItsDefaultWithNoJavaTraffic) {
  // The Java side would answer true everywhere: any call that got through shows.
  java.state = {true, true, true, true, true, true, true, true,
                true, true, true, true, true, true, true};
  // Wraps a command so that it fits the table: it runs the work and returns an empty text. The
  // returned function holds its own copy of the work, because the parameter is gone by the time
  // the row is run.
  const auto command = [](std::function<void()> work) {
    return [work] {
      work();
      return std::string();
    };
  };
  // Overloaded operations have a row for each form, told apart by "()" and "(actions)" in the
  // name. A new bridge operation needs a row here to be covered off Android.
  const std::vector<OffAndroidCase> cases = {
      {"LaunchCallerIdSetupFlow", command(&CallerIdSdkBridge::LaunchCallerIdSetupFlow), ""},
      {"IsSetupAlreadyDone", [] { return Text(CallerIdSdkBridge::IsSetupAlreadyDone()); }, "False"},
      {"IsGdprCountry", [] { return Text(CallerIdSdkBridge::IsGdprCountry()); }, "False"},
      {"IsAdsConsentGranted", [] { return Text(CallerIdSdkBridge::IsAdsConsentGranted()); },
       "False"},
      {"IsLoggedInToGoogle", [] { return Text(CallerIdSdkBridge::IsLoggedInToGoogle()); }, "False"},
      {"IsRegistered", [] { return Text(CallerIdSdkBridge::IsRegistered()); }, "False"},
      {"SetShowAds", command([] { CallerIdSdkBridge::SetShowAds(false); }), ""},
      {"ShowGdprtConsentDialog()", command([] { CallerIdSdkBridge::ShowGdprtConsentDialog(); }),
       ""},
      {"ShowGdprtConsentDialog(actions)",
       command([] { CallerIdSdkBridge::ShowGdprtConsentDialog([] {}, [] {}); }), ""},
      {"Unregister()", command([] { CallerIdSdkBridge::Unregister(); }), ""},
      {"Unregister(actions)", command([] { CallerIdSdkBridge::Unregister([] {}, [] {}); }), ""},
      {"isSdkInitialized", [] { return Text(CallerIdSdkBridge::isSdkInitialized()); }, "False"},
      {"GetPermissionState", [] { return Text(CallerIdSdkBridge::GetPermissionState()); }, "none"},
      {"GetCallerIdSpamBlockerSettings",
       [] { return Text(CallerIdSdkBridge::GetCallerIdSpamBlockerSettings()); }, "none"},
      {"SetIncomingCallEnabled", command([] { CallerIdSdkBridge::SetIncomingCallEnabled(false); }),
       ""},
      {"SetOutgoingCallEnabled", command([] { CallerIdSdkBridge::SetOutgoingCallEnabled(false); }),
       ""},
      {"SetAfterCallEnabled", command([] { CallerIdSdkBridge::SetAfterCallEnabled(false); }), ""},
      {"SetBlockUnknownSpammers",
       command([] { CallerIdSdkBridge::SetBlockUnknownSpammers(false); }), ""},
      {"SetBlockForeignNumbers", command([] { CallerIdSdkBridge::SetBlockForeignNumbers(false); }),
       ""},
      {"GetBlockUnknownSpammers", [] { return Text(CallerIdSdkBridge::GetBlockUnknownSpammers()); },
       "False"},
      {"GetBlockForeignNumbers", [] { return Text(CallerIdSdkBridge::GetBlockForeignNumbers()); },
       "False"},
      {"ShutDown", command(&CallerIdSdkBridge::ShutDown), ""},
      {"ShowToast", command([] { CallerIdSdkBridge::ShowToast("hello"); }), ""},
      {"InitCallerIdSdkSetupConfig", command(&CallerIdSdkBridge::InitCallerIdSdkSetupConfig), ""},
  };
  // The counters are not reset between rows, so one stray Java call also fails the rows after it.
  // The first operation reported is the one to look at.
  for (const OffAndroidCase& c : cases) {
    EXPECT_EQ(c.run(), c.expected) << c.operation;
    EXPECT_EQ(java.vm->callCount(), 0u) << c.operation;
    EXPECT_EQ(java.vm->classLookups(), 0u) << c.operation;
  }
  // The counts above show traffic; these two look at the effects a user would notice, a toast and
  // a started setup.
  EXPECT_TRUE(java.toasts.empty());
  EXPECT_EQ(java.launches, 0);
}

// One yes-or-no question: the state the SDK answers from, the bridge function that asks, and the
// exact calls it makes.
struct QueryCase {
  const char* operation;
  bool CallerIdSdkState::*flag;
  bool (*query)();
  std::vector<std::string> journal;
};

// Asking twice with opposite answers rules out a remembered result: the second turn would return
// the old true, or leave the journal empty.
TEST_F(CallerIdSdkBridgeTest, OnAndroidEachQueryAsksTheSdkAfreshAndReleasesEveryHandle) {
  onAndroid();
  const std::string spam(names::kSpamBlockerSettings);
  const std::vector<std::string> spamBlocker = OnInstance(".getSpamBlockerSettings()");
  // isSdkInitialized is the one row answered by the companion, with no instance fetched. The two
  // blocking questions go one step further than the rest, from the instance to its spam blocker
  // settings, and are asked there.
  const std::vector<QueryCase> cases = {
      {"IsSetupAlreadyDone", &CallerIdSdkState::setupDone, &CallerIdSdkBridge::IsSetupAlreadyDone,
       OnInstance(".isSetupDone()")},
      {"IsGdprCountry", &CallerIdSdkState::gdprCountry, &CallerIdSdkBridge::IsGdprCountry,
       OnInstance(".isGdprCountry()")},
      {"IsAdsConsentGranted", &CallerIdSdkState::adsConsentGranted,
       &CallerIdSdkBridge::IsAdsConsentGranted, OnInstance(".isAdsConsentGranted()")},
      {"IsLoggedInToGoogle", &CallerIdSdkState::loggedInToGoogle,
       &CallerIdSdkBridge::IsLoggedInToGoogle, OnInstance(".isLoggedInToGoogle()")},
      {"IsRegistered", &CallerIdSdkState::registered, &CallerIdSdkBridge::IsRegistered,
       OnInstance(".isRegistered()")},
      {"isSdkInitialized",
       &CallerIdSdkState::sdkInitialized,
       &CallerIdSdkBridge::isSdkInitialized,
       {Line(names::kCallerIdSdk, ".Companion"),
        Line(names::kCallerIdSdkCompanion, ".isInitialized()")}},
      {"GetBlockUnknownSpammers", &CallerIdSdkState::blockUnknownNumbers,
       &CallerIdSdkBridge::GetBlockUnknownSpammers,
       Joined(spamBlocker, {spam + ".getBlockUnknownSpammersSync()"})},
      {"GetBlockForeignNumbers", &CallerIdSdkState::blockForeignNumbers,
       &CallerIdSdkBridge::GetBlockForeignNumbers,
       Joined(spamBlocker, {spam + ".getBlockForeignNumbersSync()"})},
  };
  for (const QueryCase& c : cases) {
    for (const bool answer : {true, false}) {
      // The member access binds tighter than the pointer to member, so this reads as
      // (java.state).*(c.flag).
      java.state.*c.flag = answer;
      // Without clearing, the journal would still hold the calls of the previous question.
      clearCalls();
      EXPECT_EQ(c.query(), answer) << c.operation;
      EXPECT_EQ(calls(), c.journal) << c.operation;
      // Checked inside the loop so that a handle left open is reported with the operation that
      // left it.
      EXPECT_EQ(java.vm->openHandles(), 0) << c.operation;
    }
  }
}

// One setter: the call to make, the state it should change, the value expected there, and its
// journal.
struct CommandCase {
  const char* operation;
  std::function<void()> run;
  bool CallerIdSdkState::*flag;
  bool expected;
  std::vector<std::string> journal;
};

// Checks both ends of a command. The state shows that the value arrived in the right field, and
// the journal shows which object carried it.
TEST_F(CallerIdSdkBridgeTest, OnAndroidEachCommandReachesItsRepositoryWithItsArgument) {
  onAndroid();
  // SetShowAds is the row that passes false, so the flag has to start true for the change to show.
  java.state.showAds = true;
  const std::string user(names::kUserSettingsRepository);
  const std::string spam(names::kSpamBlockerSettings);
  const auto users = OnInstance(".getUserSettingsRepository()");
  const auto spamBlocker = OnInstance(".getSpamBlockerSettings()");
  // Three objects receive the commands: the instance itself for ads, the user settings repository
  // for the incoming, outgoing and after-call switches, and the spam blocker settings for the two
  // blocking switches.
  const std::vector<CommandCase> cases = {
      {"SetShowAds", [] { CallerIdSdkBridge::SetShowAds(false); }, &CallerIdSdkState::showAds,
       false, OnInstance(".setShowAds(false)")},
      {"SetIncomingCallEnabled", [] { CallerIdSdkBridge::SetIncomingCallEnabled(true); },
       &CallerIdSdkState::incomingCallEnabled, true,
       Joined(users, {user + ".setIncomingCallEnabled(true)"})},
      {"SetOutgoingCallEnabled", [] { CallerIdSdkBridge::SetOutgoingCallEnabled(true); },
       &CallerIdSdkState::outgoingCallEnabled, true,
       Joined(users, {user + ".setOutgoingCallEnabled(true)"})},
      {"SetAfterCallEnabled", [] { CallerIdSdkBridge::SetAfterCallEnabled(true); },
       &CallerIdSdkState::afterCallEnabled, true,
       Joined(users, {user + ".setAfterCallEnabled(true)"})},
      {"SetBlockUnknownSpammers", [] { CallerIdSdkBridge::SetBlockUnknownSpammers(true); },
       &CallerIdSdkState::blockUnknownNumbers, true,
       Joined(spamBlocker, {spam + ".setBlockUnknownSpammersSync(true)"})},
      {"SetBlockForeignNumbers", [] { CallerIdSdkBridge::SetBlockForeignNumbers(true); },
       &CallerIdSdkState::blockForeignNumbers, true,
       Joined(spamBlocker, {spam + ".setBlockForeignNumbersSync(true)"})},
  };
  for (const CommandCase& c : cases) {
    clearCalls();
    c.run();
    EXPECT_EQ(java.state.*c.flag, c.expected) << c.operation;
    EXPECT_EQ(calls(), c.journal) << c.operation;
    EXPECT_EQ(java.vm->openHandles(), 0) << c.operation;
  }
}

// The state is left at setup not done, so the flow goes on after its first question. The
// launcher's companion is fetched before the activity, and the launch passes the activity, a null
// and 123 in that order.
TEST_F(CallerIdSdkBridgeTest, LaunchingTheSetupPassesActivityNoObjectAndTheRequestCode) {
  onAndroid();
  CallerIdSdkBridge::LaunchCallerIdSetupFlow();

  const std::vector<std::string> expected = Joined(
      OnInstance(".isSetupDone()"),
      {Line(names::kSetupLauncher, ".Companion"), Line(names::kHostPlayer, ".currentActivity"),
       Line(names::kSetupLauncherCompanion,
            ".launchSetupForResult(" + kActivityArg + ", null, 123)")});
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(java.launches, 1);
  EXPECT_EQ(java.vm->openHandles(), 0);
}

// The first question is also the last call: with true as the answer, neither the launcher nor the
// activity is fetched.
TEST_F(CallerIdSdkBridgeTest, LaunchingWithTheSetupDoneAsksOnlyWhetherItIsDone) {
  onAndroid();
  java.state.setupDone = true;
  CallerIdSdkBridge::LaunchCallerIdSetupFlow();

  EXPECT_EQ(calls(), OnInstance(".isSetupDone()"));
  EXPECT_EQ(java.launches, 0);
}

// The country question guards both forms of the dialog. With the state left at false, no dialog is
// fetched and no callback reaches the Java side.
TEST_F(CallerIdSdkBridgeTest, TheConsentDialogOutsideAGdprCountryStopsAfterAsking) {
  onAndroid();
  for (const auto& show : std::vector<std::function<void()>>{
           [] { CallerIdSdkBridge::ShowGdprtConsentDialog(); },
           [] { CallerIdSdkBridge::ShowGdprtConsentDialog([] {}, [] {}); }}) {
    clearCalls();
    show();
    EXPECT_EQ(calls(), OnInstance(".isGdprCountry()"));
  }
  EXPECT_EQ(java.consentCallback, nullptr);
}

// The dialog is fetched before the activity, and the two actions travel inside one callback
// object.
TEST_F(CallerIdSdkBridgeTest, TheConsentDialogInAGdprCountryHandsItsActionsToTheMainThread) {
  onAndroid();
  java.state.gdprCountry = true;
  std::vector<std::string> ran;
  // The actions hold a reference to ran and run during later ticks, so ran has to live until the
  // last tick.
  CallerIdSdkBridge::ShowGdprtConsentDialog([&] { ran.push_back("success"); },
                                            [&] { ran.push_back("error"); });

  const std::vector<std::string> expected = Joined(
      Joined(OnInstance(".isGdprCountry()"), OnInstance(".getConsentDialog()")),
      {Line(names::kHostPlayer, ".currentActivity"),
       Line(names::kConsentDialog, ".showPrivacyOptionsForm(" + kActivityArg + ", <proxy of " +
                                       std::string(names::kConsentResultCallback) + ">)")});
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(java.vm->openHandles(), 0);

  // An answer only queues its action. The first answer leaves ran empty until the tick adds
  // "error"; the second answer and tick add "success". The same callback therefore serves more
  // than one answer.
  java.answerConsent(false);
  EXPECT_TRUE(ran.empty()) << "runs on the main thread at the next frame";
  host->tick();
  java.answerConsent(true);
  host->tick();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ran, (std::vector<std::string>{"error", "success"}));
}

// Registration starts as true so that the successful answer has something to clear. Of the two
// actions, just the one matching the answer runs.
TEST_F(CallerIdSdkBridgeTest, UnregisteringHandsTheSdkACallbackWithTheGivenActions) {
  onAndroid();
  java.state.registered = true;
  std::vector<std::string> ran;
  CallerIdSdkBridge::Unregister([&] { ran.push_back("success"); }, [&] { ran.push_back("error"); });

  EXPECT_EQ(calls(),
            OnInstance(".unregister(<proxy of " + std::string(names::kUnregisterCallback) + ">)"));
  java.answerUnregister(true);
  host->tick();
  EXPECT_EQ(ran, std::vector<std::string>{"success"});
  EXPECT_FALSE(java.state.registered);
}

// The middle answer differs from its neighbours, so the text shows where it landed, and the
// journal fixes the order of reading: phone, draw on top, notification access.
TEST_F(CallerIdSdkBridgeTest, ThePermissionRecordHoldsTheThreeAnswersInOrder) {
  onAndroid();
  java.state.phoneGranted = true;
  java.state.drawOnTopGranted = false;
  java.state.notificationAccessGranted = true;

  const auto state = CallerIdSdkBridge::GetPermissionState();
  // Stops here when the record is missing, since the next line dereferences it.
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->ToString(),
            "CallerIdPermissionState {IsPhoneGranted=True; IsDrawOnTopGranted=False; "
            "IsNotificationAccessGranted=True}");
  const std::string permission(names::kPermissionState);
  EXPECT_EQ(calls(), Joined(OnInstance(".getPermissionState()"),
                            {permission + ".isPhoneGranted()", permission + ".isDrawOnTopGranted()",
                             permission + ".isNotificationAccessGranted()"}));
  EXPECT_EQ(java.vm->openHandles(), 0);
}

// Both flags are read from one snapshot object, fetched once by getSettingsSync(). The single
// questions GetBlockUnknownSpammers and GetBlockForeignNumbers take another path and ask the
// settings object directly.
TEST_F(CallerIdSdkBridgeTest, TheSpamBlockerRecordReadsASettingsSnapshot) {
  onAndroid();
  java.state.blockUnknownNumbers = false;
  java.state.blockForeignNumbers = true;

  const auto settings = CallerIdSdkBridge::GetCallerIdSpamBlockerSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(
      settings->ToString(),
      "CallerIdSpamBlockerSettings {IsBlockUnknownNumbers=False; IsBlockForeignNumbers=True}");
  const std::string snapshot(names::kSpamBlockerSnapshot);
  EXPECT_EQ(calls(),
            Joined(OnInstance(".getSpamBlockerSettings()"),
                   {Line(names::kSpamBlockerSettings, ".getSettingsSync()"),
                    snapshot + ".isBlockUnknownNumbers()", snapshot + ".isBlockForeignNumbers()"}));
  EXPECT_EQ(java.vm->openHandles(), 0);
}

TEST_F(CallerIdSdkBridgeTest, ShuttingDownToastsThenUnregistersTheHandler) {
  onAndroid();
  CallerIdSdkBridge::RegisterStartUp(*host);
  host->start();
  // Without a registered handler, the null check at the end would prove nothing.
  ASSERT_NE(java.messageHandler, nullptr);
  // Drops the start-up calls, so the journal below begins with the shutdown.
  clearCalls();

  CallerIdSdkBridge::ShutDown();

  const std::string toast(names::kToast);
  // The toast's length is read from Java first and comes back as the 0 in makeText. The handler is
  // removed after the toast has been shown.
  const std::vector<std::string> expected = {
      Line(names::kHostPlayer, ".currentActivity"),
      toast + ".LENGTH_SHORT",
      toast + ".makeText(" + kActivityArg + ", \"OnDestroy!\", 0)",
      toast + ".show()",
      Line(names::kGameBridge, ".INSTANCE"),
      Line(names::kGameBridge, ".unregisterMessageHandler()"),
  };
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(java.toasts, std::vector<std::string>{"OnDestroy!"});
  EXPECT_EQ(java.messageHandler, nullptr);
  EXPECT_EQ(java.vm->openHandles(), 0);
}

TEST_F(CallerIdSdkBridgeTest, AJavaFailureReachesTheCallerAndLeavesNoHandleOpen) {
  // Without this the operations would answer their defaults and nothing would be thrown.
  onAndroid();
  // A Java side without the caller-ID SDK.
  auto bare = std::make_shared<java::JavaVm>();
  // Takes the place of the fixture's Java side. The test keeps its own pointer to read the
  // counters afterwards.
  java::JavaVm::install(bare);
  EXPECT_THROW(CallerIdSdkBridge::IsSetupAlreadyDone(), java::JavaError);
  EXPECT_THROW(CallerIdSdkBridge::ShowToast("hello"), java::JavaError);
  EXPECT_EQ(bare->openHandles(), 0);
  // Two failing operations, two lookups: each stops at the first class it does not find.
  EXPECT_EQ(bare->classLookups(), 2u);

  // Having no Java side installed at all is reported with the same error type as a missing class.
  java::JavaVm::install(nullptr);
  EXPECT_THROW(CallerIdSdkBridge::IsRegistered(), java::JavaError);
}

}  // namespace
}  // namespace callerid_testing
