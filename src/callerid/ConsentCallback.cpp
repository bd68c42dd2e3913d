/*
 * Carries a privacy form's outcome from the SDK's thread to the game's actions. `invoke` matches
 * the method name and posts one task, and that task runs the stored action if there is one.
 */
#include "callerid/ConsentCallback.h"

#include "platform/engine/Engine.h"
#include "platform/java/JavaNames.h"

namespace game {

ConsentCallback::ConsentCallback() : ConsentCallback(nullptr, nullptr) {}

ConsentCallback::ConsentCallback(Action OnSuccess, Action OnError)
    : java::JavaProxy(std::string(java::names::kConsentResultCallback)),
      _OnSuccess(std::move(OnSuccess)),
      _OnError(std::move(OnError)),
      dispatcher_(engine::Engine::current().sharedDispatcher()) {}

java::JavaValue ConsentCallback::invoke(std::string_view method, const java::JavaArgs& args) {
  (void)args;  // the error object of onConsentError is not read
  // The posted task holds this shared pointer, so the callback outlives a release by the SDK. It
  // requires an object owned by a `shared_ptr`.
  auto self = std::static_pointer_cast<const ConsentCallback>(shared_from_this());
  if (method == "onConsentSuccess") {
    dispatcher_->post([self] { self->onConsentSuccess(); });
  } else if (method == "onConsentError") {
    dispatcher_->post([self] { self->onConsentError(); });
  } else {
    unknownMethod(method);
  }
  return {};
}

void ConsentCallback::onConsentSuccess() const {
  if (_OnSuccess) _OnSuccess();
}

void ConsentCallback::onConsentError() const {
  if (_OnError) _OnError();
}

}  // namespace game
