// The simulated Android part of the app's Java side: the host activity (and
// its Context and Activity superclasses), the engine player's
// `currentActivity`, `android.widget.Toast` and the app-not-responding
// supervisor `ANRSupervisor`, registered in a `java::JavaVm` under the names
// of `platform/java/JavaNames.h`. The game reaches them only through the
// bridge's handles, exactly as it would on a phone.
//
// The classes stay registered in the VM for its whole life; once this object
// is gone their calls raise `JavaError`. Toasts shown are logged
// ("Toast: <text>") and kept for the desktop client to draw. The supervisor's
// watchdog (`AnrWatchdog`) is made by `ANRSupervisor.create()` and watches
// the engine's main-thread dispatcher. Every member may be called from any
// thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/LiveTarget.h"
#include "platform/java/JavaValue.h"

namespace engine {
class MainThreadDispatcher;
}
namespace java {
class JavaObject;
class JavaVm;
}  // namespace java

namespace javaside {

class AnrWatchdog;

class AndroidJavaSide {
 public:
  struct Options {
    // How long the main thread may leave the supervisor's ping unanswered.
    double anrTimeoutSeconds = 5.0;
  };
  struct ShownToast {
    std::string text;
    std::int32_t duration = 0;  // Toast.LENGTH_SHORT or LENGTH_LONG
    std::chrono::steady_clock::time_point shownAt;
  };

  static constexpr std::int32_t kLengthShort = 0;
  static constexpr std::int32_t kLengthLong = 1;

  // Defines the classes in `vm`; raises `JavaError` when one of them is
  // already defined there.
  AndroidJavaSide(java::JavaVm& vm, std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                  Options options);
  AndroidJavaSide(java::JavaVm& vm, std::shared_ptr<engine::MainThreadDispatcher> dispatcher)
      : AndroidJavaSide(vm, std::move(dispatcher), Options{}) {}
  ~AndroidJavaSide();
  AndroidJavaSide(const AndroidJavaSide&) = delete;
  AndroidJavaSide& operator=(const AndroidJavaSide&) = delete;

  // The one host activity, as `HostPlayer.currentActivity` answers it.
  std::shared_ptr<java::JavaObject> activity() const { return activity_; }
  // The toasts shown so far, oldest first.
  std::vector<ShownToast> toasts() const;
  // The supervisor's watchdog, or null before `ANRSupervisor.create()`.
  std::shared_ptr<AnrWatchdog> watchdog() const;
  // The clock the supervisor's watchdog reads, the steady clock until set
  // (a test's own clock); `ANRSupervisor.create()` hands it over.
  void setSupervisorClock(std::function<std::chrono::steady_clock::time_point()> now);

 private:
  void defineClasses(java::JavaVm& vm);
  java::JavaValue makeToast(java::JavaVm& vm, const java::JavaArgs& args);
  void showToast(java::JavaObject& toast);
  void createSupervisor();
  void resumeSupervisor();
  void stopSupervisor();
  std::shared_ptr<AnrWatchdog> supervisor(std::string_view call) const;

  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
  const Options options_;
  std::shared_ptr<LiveTarget<AndroidJavaSide>> live_;
  std::shared_ptr<java::JavaObject> activity_;
  mutable std::mutex mutex_;
  std::vector<ShownToast> toasts_;
  std::shared_ptr<AnrWatchdog> watchdog_;
  std::function<std::chrono::steady_clock::time_point()> supervisorClock_;
};

}  // namespace javaside
