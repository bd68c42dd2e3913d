/*
 * Carries an SDK answer, matched by method name, from the calling thread to the main thread, where
 * the stored action runs if there is one.
 */
#include "callerid/UnregisterCallback.h"

#include "platform/engine/Engine.h"
#include "platform/java/JavaNames.h"

namespace game {

UnregisterCallback::UnregisterCallback() : UnregisterCallback(nullptr, nullptr) {}

UnregisterCallback::UnregisterCallback(Action OnSuccess, Action OnError)
    : java::JavaProxy(std::string(java::names::kUnregisterCallback)),
      _OnSuccess(std::move(OnSuccess)),
      _OnError(std::move(OnError)),
      dispatcher_(engine::Engine::current().sharedDispatcher()) {}

java::JavaValue UnregisterCallback::invoke(std::string_view method, const java::JavaArgs& args) {
  (void)args;  // the error object of onUnregisterError is not read
  // The posted lambda shares ownership, so the callback stays alive until the main thread has run
  // it, even if the SDK lets go first. This needs an object owned by a `shared_ptr`; otherwise
  // `shared_from_this` throws.
  auto self = std::static_pointer_cast<const UnregisterCallback>(shared_from_this());
  if (method == "onUnregisterSuccess") {
    dispatcher_->post([self] { self->onUnregisterSuccess(); });
  } else if (method == "onUnregisterError") {
    dispatcher_->post([self] { self->onUnregisterError(); });
  } else {
    unknownMethod(method);
  }
  return {};
}

void UnregisterCallback::onUnregisterSuccess() const {
  if (_OnSuccess) _OnSuccess();
}

void UnregisterCallback::onUnregisterError() const {
  if (_OnError) _OnError();
}

}  // namespace game
