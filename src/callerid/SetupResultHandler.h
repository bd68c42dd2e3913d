// The game's handler of the caller-ID setup outcome, seen by the SDK as a
// `CidGameSetupResultHandler`. The bridge registers one at start-up (without
// actions) and it stays registered for the game.
//
// The SDK calls `invoke` on a thread of its choosing; the handler only unboxes
// the result code there and posts the rest to the main thread through the
// dispatcher of the engine that was running when the handler was made, so
// `OnSetupDone` subscribers and the actions run at the start of the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/java/JavaProxy.h"

namespace game {

class SetupResultHandler final : public java::JavaProxy {
 public:
  using Action = std::function<void()>;  // empty: none

  static constexpr std::int32_t CID_SETUP_RESULT_CANCELED = 0;
  static constexpr std::int32_t CID_SETUP_RESULT_OK = -1;
  static constexpr std::int32_t CID_SETUP_RESULT_ERROR = -2;

  // Main thread (takes the running engine's dispatcher).
  SetupResultHandler();
  SetupResultHandler(Action OnSetupDone, Action OnSetupCanceled, Action OnSetupError);

  // Any thread: "onSetupResult(int)" is handed to the main thread.
  java::JavaValue invoke(std::string_view method, const java::JavaArgs& args) override;

  // Main thread: −1 raises `CallerIdSdkBridge::OnSetupDone` then runs the done
  // action, 0 runs the cancel action, any other code the error action.
  void onSetupResult(std::int32_t result) const;

 private:
  Action _OnSetupDone;
  Action _OnSetupCanceled;
  Action _OnSetupError;
  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
};

}  // namespace game
