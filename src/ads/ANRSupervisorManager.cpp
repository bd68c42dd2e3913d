/*
 * Creates the Java supervisor once and then forwards resume and stop to it through one shared
 * helper, which refuses both until the creation has succeeded.
 */
#include "ads/ANRSupervisorManager.h"

#include "platform/engine/Log.h"
#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaNames.h"

namespace game {

void ANRSupervisorManager::Initialize() {
  if (initialized) return;
  java::JavaClassRef supervisor(java::names::kAnrSupervisor);
  supervisor.callStatic("create");
  supervisor.release();
  // Set last, so a `create` that throws leaves it false and the next call tries again.
  initialized = true;
}

void ANRSupervisorManager::Start() {
  CallSupervisor("resume");
}

void ANRSupervisorManager::Stop() {
  CallSupervisor("stop");
}

void ANRSupervisorManager::CallSupervisor(const char* method) {
  if (!initialized) {
    engine::Log::error(kNotInitialized);
    return;
  }
  // The handle goes when this returns, a failing call included.
  java::JavaClassRef supervisor(java::names::kAnrSupervisor);
  supervisor.callStatic(method);
  supervisor.release();
}

}  // namespace game
