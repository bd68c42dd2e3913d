// Receives the outcome of the SDK's privacy options form, seen by the SDK as
// an `ICidPrivacyFormConsentResultCallback`;
// `CallerIdSdkBridge::ShowGdprtConsentDialog` makes a fresh one per call.
//
// The SDK calls `invoke` on a thread of its choosing; the callback posts the
// matching action to the main thread through the dispatcher of the engine that
// was running when it was made. The SDK's error object is not read.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/java/JavaProxy.h"

namespace game {

class ConsentCallback final : public java::JavaProxy {
 public:
  using Action = std::function<void()>;  // empty: none

  // Main thread (takes the running engine's dispatcher).
  ConsentCallback();
  ConsentCallback(Action OnSuccess, Action OnError);

  // Any thread: "onConsentSuccess()" and "onConsentError(error)" are handed
  // to the main thread.
  java::JavaValue invoke(std::string_view method, const java::JavaArgs& args) override;

  // Main thread: run the success or the error action, when set.
  void onConsentSuccess() const;
  void onConsentError() const;

 private:
  Action _OnSuccess;
  Action _OnError;
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
};

}  // namespace game
