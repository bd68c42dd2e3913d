/*
 * Builds the Java side from the bottom up: the virtual machine, the Java objects over it, then the
 * caller-ID SDK on the same machine with its options copied from the settings. The machine is made
 * known to the rest of the game as the last step. Destruction undoes this in the opposite order.
 */
#include "game/AndroidHost.h"

#include "platform/android/AndroidJavaSide.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaVm.h"
#include "platform/storage/SqliteIntStore.h"

namespace game {

AndroidHost::AndroidHost(engine::Engine& engine, const Settings& settings,
                         std::shared_ptr<engine::SimulatedClock> clock)
    : vm_(std::make_shared<java::JavaVm>()) {
  javaSide_ = std::make_unique<javaside::AndroidJavaSide>(
      *vm_, engine.sharedDispatcher(),
      javaside::AndroidJavaSide::Options{.anrTimeoutSeconds = settings.anr.timeoutSeconds});

  const Settings::CallerId& callerId = settings.callerId;
  javaside::CallerIdSdkSimulation::Options sdk;
  sdk.gdprCountry = callerId.gdprCountry;
  sdk.loggedInToGoogle = callerId.loggedInToGoogle;
  sdk.setupResult = callerId.setupResult;
  sdk.answerDelaySeconds = callerId.answerDelaySeconds;
  sdk.unregisterSucceeds = callerId.unregisterSucceeds;
  sdk.consentSucceeds = callerId.consentSucceeds;
  sdk.clock = std::move(clock);
  callerIdSdk_ = std::make_unique<javaside::CallerIdSdkSimulation>(
      *vm_,
      std::make_unique<engine::SqliteIntStore>(settings.ResolvedSaveFile(), kCallerIdSdkTable),
      sdk);
  // Installed last, so whoever finds the machine through `installed()` meets one with both parts
  // in place.
  java::JavaVm::install(vm_);
}

AndroidHost::~AndroidHost() {
  // The SDK first: its thread may still be answering through the Java side.
  callerIdSdk_.reset();
  javaSide_.reset();
  // Another machine may have been installed since; that one is left alone.
  if (java::JavaVm::installed() == vm_) java::JavaVm::install(nullptr);
}

}  // namespace game
