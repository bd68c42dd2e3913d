/*
 * Carries a setup result code from the SDK's thread to the main thread and turns it into one
 * outcome. `invoke` unboxes the code and queues a task, and that task runs `onSetupResult`, which
 * picks the action. The dispatcher is taken at construction, so an engine must be running by then.
 */
#include "callerid/SetupResultHandler.h"

#include "callerid/CallerIdSdkBridge.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaNames.h"

namespace game {

SetupResultHandler::SetupResultHandler() : SetupResultHandler(nullptr, nullptr, nullptr) {}

SetupResultHandler::SetupResultHandler(Action OnSetupDone, Action OnSetupCanceled,
                                       Action OnSetupError)
    : java::JavaProxy(std::string(java::names::kSetupResultHandler)),
      _OnSetupDone(std::move(OnSetupDone)),
      _OnSetupCanceled(std::move(OnSetupCanceled)),
      _OnSetupError(std::move(OnSetupError)),
      dispatcher_(engine::Engine::current().sharedDispatcher()) {}

java::JavaValue SetupResultHandler::invoke(std::string_view method, const java::JavaArgs& args) {
  if (method != "onSetupResult") unknownMethod(method);
  const std::int32_t result = args.at(0).asInt("CidGameSetupResultHandler.onSetupResult");
  // The queued task shares ownership, so the handler lives until the task has run even if the SDK
  // drops it first.
  auto self = std::static_pointer_cast<const SetupResultHandler>(shared_from_this());
  dispatcher_->post([self, result] { self->onSetupResult(result); });
  return {};
}

void SetupResultHandler::onSetupResult(std::int32_t result) const {
  if (result == CID_SETUP_RESULT_OK) {
    CallerIdSdkBridge::OnSetupDone->raise();
    if (_OnSetupDone) _OnSetupDone();
  } else if (result == CID_SETUP_RESULT_CANCELED) {
    if (_OnSetupCanceled) _OnSetupCanceled();
  } else {
    if (_OnSetupError) _OnSetupError();
  }
}

}  // namespace game
