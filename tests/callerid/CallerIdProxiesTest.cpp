/*
 * Checks what the caller-ID SDK's Java callbacks run, and on which turn and thread. A proxy is
 * built with or without actions and invoked through the test Java VM; the call only queues work,
 * and host->tick() then runs it on the main thread. The recorded actions append to one list,
 * `ran`, which has to be cleared between cases. A successful setup also raises the static
 * OnSetupDone list, whose subscribers outlive a case unless they are reset. Calls that a proxy
 * cannot accept throw at once and queue nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "callerid/CallerIdFixture.h"
#include "callerid/CallerIdSdkBridge.h"
#include "callerid/ConsentCallback.h"
#include "callerid/SetupResultHandler.h"
#include "callerid/UnregisterCallback.h"
#include "platform/java/JavaError.h"

namespace callerid_testing {
namespace {

using game::CallerIdSdkBridge;
using game::SetupResultHandler;

class CallerIdProxiesTest : public CallerIdFixture {
 protected:
  // The returned action holds `this`, so it must not run after the fixture is gone. `what` is
  // copied because the parameter ends with this call.
  std::function<void()> Record(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
  void subscribeToSetupDone() {
    CallerIdSdkBridge::OnSetupDone->add(engine::Callback<>(this, "list", Record("list")));
  }

  std::vector<std::string> ran;
};

// One result code with what is hooked up for it; `expected` is in the order of running.
struct SetupResultCase {
  int result;
  bool subscriber;
  bool actions;
  std::vector<std::string> expected;
};

// Only -1 raises the list, and it does so before the handler's own action: with both present the
// order is list, done. 0 runs canceled and leaves the list alone. -2 runs error, and so does the
// unknown code 5.
TEST_F(CallerIdProxiesTest, ASetupResultRunsTheListAndTheMatchingActionAtTheNextFrame) {
  static_assert(SetupResultHandler::CID_SETUP_RESULT_OK == -1);
  static_assert(SetupResultHandler::CID_SETUP_RESULT_CANCELED == 0);
  static_assert(SetupResultHandler::CID_SETUP_RESULT_ERROR == -2);
  const std::vector<SetupResultCase> cases = {
      {-1, true, true, {"list", "done"}}, {-1, true, false, {"list"}},
      {-1, false, true, {"done"}},        {-1, false, false, {}},
      {0, true, true, {"canceled"}},      {0, true, false, {}},
      {-2, true, true, {"error"}},        {-2, false, false, {}},
      {5, true, true, {"error"}},         {5, true, false, {}},
  };
  for (const SetupResultCase& c : cases) {
    // The list is static, so a subscription from an earlier case would otherwise still be there
    // and add "list" to the {-1, false, true} case.
    ResetLists();
    ran.clear();
    if (c.subscriber) subscribeToSetupDone();
    // A handler built without arguments has no actions, and the result must then be passed over
    // without an error.
    const auto handler = c.actions ? std::make_shared<SetupResultHandler>(
                                         Record("done"), Record("canceled"), Record("error"))
                                   : std::make_shared<SetupResultHandler>();
    const std::string label = "result " + std::to_string(c.result) +
                              (c.subscriber ? ", subscriber" : "") + (c.actions ? ", actions" : "");

    java.vm->invokeProxy(handler, "onSetupResult", {java::JavaValue(std::int32_t{c.result})});
    EXPECT_TRUE(ran.empty()) << label << ": nothing runs on the Java caller's turn";
    host->tick();
    EXPECT_EQ(ran, c.expected) << label;
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(CallerIdProxiesTest, ASuccessReportedOnAnotherThreadRunsOnTheMainThreadAfterTheNextTick) {
  onAndroid();
  // Registration comes before start(), after which the Java side must hold a message handler.
  CallerIdSdkBridge::RegisterStartUp(*host);
  host->start();
  ASSERT_NE(java.messageHandler, nullptr);

  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> seenOn;
  CallerIdSdkBridge::OnSetupDone->add(
      engine::Callback<>(this, "thread", [&] { seenOn.push_back(std::this_thread::get_id()); }));

  std::thread sdkThread([this] { java.answerSetup(SetupResultHandler::CID_SETUP_RESULT_OK); });
  // Joining first makes the check below free of a race: whatever the SDK thread did is finished,
  // so an empty `seenOn` proves that the callback did not run on that thread.
  sdkThread.join();
  EXPECT_TRUE(seenOn.empty());

  host->tick();
  ASSERT_EQ(seenOn.size(), 1u);
  EXPECT_EQ(seenOn.front(), mainThread);
  // A second tick shows that the queued report was used up and is not delivered again.
  host->tick();
  EXPECT_EQ(seenOn.size(), 1u) << "one report, one raise";
}

// `consent` picks the proxy, ConsentCallback if true and UnregisterCallback if false; `method` has
// to belong to that proxy.
struct CallbackCase {
  const char* label;
  bool consent;
  bool actions;
  const char* method;
  std::vector<std::string> expected;
};

TEST_F(CallerIdProxiesTest, ConsentAndUnregisterCallbacksRunTheMatchingActionOnly) {
  const std::vector<CallbackCase> cases = {
      {"consent success", true, true, "onConsentSuccess", {"success"}},
      {"consent error", true, true, "onConsentError", {"error"}},
      {"consent success, no actions", true, false, "onConsentSuccess", {}},
      {"consent error, no actions", true, false, "onConsentError", {}},
      {"unregister success", false, true, "onUnregisterSuccess", {"success"}},
      {"unregister error", false, true, "onUnregisterError", {"error"}},
      {"unregister success, no actions", false, false, "onUnregisterSuccess", {}},
      {"unregister error, no actions", false, false, "onUnregisterError", {}},
  };
  for (const CallbackCase& c : cases) {
    ran.clear();
    std::shared_ptr<java::JavaProxy> proxy;
    if (c.consent) {
      proxy = c.actions
                  ? std::make_shared<game::ConsentCallback>(Record("success"), Record("error"))
                  : std::make_shared<game::ConsentCallback>();
    } else {
      proxy = c.actions
                  ? std::make_shared<game::UnregisterCallback>(Record("success"), Record("error"))
                  : std::make_shared<game::UnregisterCallback>();
    }
    java::JavaArgs args;
    // The error methods are passed an SDK error object, while the success methods are called with
    // no arguments.
    if (std::string(c.method).ends_with("Error")) {
      args.push_back(java::JavaValue(java.vm->newObject(java::names::kSdkError)));
    }
    java.vm->invokeProxy(proxy, c.method, args);
    EXPECT_TRUE(ran.empty()) << c.label;
    host->tick();
    EXPECT_EQ(ran, c.expected) << c.label;
  }
  EXPECT_TRUE(errors().empty());
}

// invoke() is called directly on the proxy, without the Java VM between, so the exception reaches
// the test itself.
TEST_F(CallerIdProxiesTest, AMethodTheProxyDoesNotImplementIsAJavaError) {
  const std::vector<std::shared_ptr<java::JavaProxy>> proxies = {
      std::make_shared<SetupResultHandler>(), std::make_shared<game::ConsentCallback>(),
      std::make_shared<game::UnregisterCallback>()};
  for (const auto& proxy : proxies) {
    EXPECT_THROW(proxy->invoke("onSomethingElse", {}), java::JavaError) << proxy->interfaceName();
  }
  // A result code of another kind is refused on the caller's thread.
  EXPECT_THROW(proxies.front()->invoke("onSetupResult", {java::JavaValue("ok")}), java::JavaError);
  // The refused calls left nothing in the queue, so no action can follow at a later tick.
  EXPECT_EQ(host->dispatcher().pendingCount(), 0u);
}

// The name does not depend on the actions, so proxies built without any are enough.
TEST_F(CallerIdProxiesTest, EachProxyIsSeenAsItsSdkInterface) {
  EXPECT_EQ(SetupResultHandler().interfaceName(), java::names::kSetupResultHandler);
  EXPECT_EQ(game::ConsentCallback().interfaceName(), java::names::kConsentResultCallback);
  EXPECT_EQ(game::UnregisterCallback().interfaceName(), java::names::kUnregisterCallback);
}

}  // namespace
}  // namespace callerid_testing
