// Receives the outcome of an unregistration from the caller-ID service,
// seen by the SDK as a `CallerIdSdk$IUnregisterCallback`;
// `CallerIdSdkBridge::Unregister` makes a fresh one per call.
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

class UnregisterCallback final : public java::JavaProxy {
 public:
  using Action = std::function<void()>;  // empty: none

  // Main thread (takes the running engine's dispatcher).
  UnregisterCallback();
  UnregisterCallback(Action OnSuccess, Action OnError);

  // Any thread: "onUnregisterSuccess()" and "onUnregisterError(error)" are handed
  // to the main thread.
  java::JavaValue invoke(std::string_view method, const java::JavaArgs& args) override;

  // Main thread: run the success or the error action, when set.
  void onUnregisterSuccess() const;
  void onUnregisterError() const;

 private:
  Action _OnSuccess;
  Action _OnError;
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
};

}  // namespace game
