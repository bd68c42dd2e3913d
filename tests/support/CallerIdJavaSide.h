// A small Java side for the caller-ID tests: the host player with its
// activity, Android's toast, the caller-ID SDK with the classes the game
// reaches, and the game-integration bridge. Its answers come from `state`,
// which a test sets; it keeps what the game handed it (the setup result
// handler, the last unregister and consent callbacks, the configuration
// object, the toasts shown) and can answer through those proxies as the SDK
// would, from any thread.
//
// The VM's journal (`vm->calls()`) holds every crossing the game made.
// Lives for one test; not movable (the class bodies point back at it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaVm.h"

namespace callerid_testing {

struct CallerIdSdkState {
  bool setupDone = false;
  bool registered = false;
  bool gdprCountry = false;
  bool adsConsentGranted = false;
  bool loggedInToGoogle = false;
  bool sdkInitialized = false;
  bool showAds = true;
  bool phoneGranted = false;
  bool drawOnTopGranted = false;
  bool notificationAccessGranted = false;
  bool blockUnknownNumbers = false;
  bool blockForeignNumbers = false;
  bool incomingCallEnabled = false;
  bool outgoingCallEnabled = false;
  bool afterCallEnabled = false;
};

class CallerIdJavaSide {
 public:
  CallerIdJavaSide();
  CallerIdJavaSide(const CallerIdJavaSide&) = delete;
  CallerIdJavaSide& operator=(const CallerIdJavaSide&) = delete;

  // The SDK reports a setup outcome to the registered handler.
  void answerSetup(int result) const;
  // The SDK finishes the last unregistration; success also ends the setup.
  void answerUnregister(bool success);
  // The privacy options form closes.
  void answerConsent(bool success) const;

  std::shared_ptr<java::JavaVm> vm = std::make_shared<java::JavaVm>();
  CallerIdSdkState state;

  std::shared_ptr<java::JavaProxy> messageHandler;  // registered, not yet unregistered
  std::shared_ptr<java::JavaProxy> unregisterCallback;
  std::shared_ptr<java::JavaProxy> consentCallback;
  std::shared_ptr<java::JavaObject> setupConfig;  // as last sent
  std::vector<std::string> toasts;
  int launches = 0;

 private:
  void defineHost();
  void defineSdk();
  void defineGameIntegration();

  std::shared_ptr<java::JavaObject> activity_;
  std::shared_ptr<java::JavaObject> sdk_;
  std::shared_ptr<java::JavaObject> sdkCompanion_;
  std::shared_ptr<java::JavaObject> launcherCompanion_;
  std::shared_ptr<java::JavaObject> gameBridge_;
};

}  // namespace callerid_testing
