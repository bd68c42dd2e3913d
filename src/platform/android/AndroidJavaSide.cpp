/*
 * Registers Java classes in the VM whose bodies are C++ lambdas, and keeps the state those bodies
 * act on. Each lambda holds the shared `live_` instead of the object, so a call goes through
 * `with` to reach this side. A toast carries its text and duration in its own Java fields from
 * `makeText` until `show` logs it and adds it to the list. The supervisor's static calls lead to
 * one `AnrWatchdog`, which `create` has to make before `resume` or `stop`. `mutex_` guards the
 * toasts, the watchdog and its clock.
 */
#include "platform/android/AndroidJavaSide.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "platform/android/AnrWatchdog.h"
#include "platform/engine/Log.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaVm.h"

namespace javaside {

namespace names = java::names;
using java::JavaArgs;
using java::JavaClass;
using java::JavaObject;
using java::JavaType;
using java::JavaValue;

namespace {

std::string str(std::string_view text) {
  return std::string(text);
}

// Fields a toast keeps for its `show`.
constexpr std::string_view kToastText = "mText";
constexpr std::string_view kToastDuration = "mDuration";

}  // namespace

// `live_` is made in the initializer list because `defineClasses` copies it into the lambdas. The
// activity comes last, since its class must be defined before an object of it can be made.
AndroidJavaSide::AndroidJavaSide(java::JavaVm& vm,
                                 std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                                 Options options)
    : dispatcher_(std::move(dispatcher)),
      options_(options),
      live_(std::make_shared<LiveTarget<AndroidJavaSide>>(*this, "the host's Java side")) {
  try {
    defineClasses(vm);
    activity_ = vm.newObject(names::kHostActivity);
  } catch (...) {
    live_->detach();  // the classes defined so far must not reach a half-made object
    throw;
  }
}

AndroidJavaSide::~AndroidJavaSide() {
  // No call reaches this object from here on; the watchdog (declared last)
  // goes first and joins its thread, unless a caller still holds it.
  live_->detach();
}

std::vector<AndroidJavaSide::ShownToast> AndroidJavaSide::toasts() const {
  // Returns a copy, so the caller can walk it while another thread's `showToast` appends.
  std::lock_guard lock(mutex_);
  return toasts_;
}

std::shared_ptr<AnrWatchdog> AndroidJavaSide::watchdog() const {
  std::lock_guard lock(mutex_);
  return watchdog_;
}

void AndroidJavaSide::defineClasses(java::JavaVm& vm) {
  const auto live = live_;
  vm.define(JavaClass(str(names::kContext)));
  vm.define(JavaClass(str(names::kActivity), str(names::kContext)));
  vm.define(JavaClass(str(names::kHostActivity), str(names::kActivity)).addConstructor({}));
  vm.define(JavaClass(str(names::kHostPlayer))
                .addStaticField("currentActivity", JavaType::object(str(names::kActivity)), [live] {
                  // Reads `activity_` when the lambda runs, which lets the class be defined before
                  // the activity exists.
                  return live->with(
                      [](AndroidJavaSide& side) { return JavaValue(side.activity_); });
                }));

  vm.define(
      JavaClass(str(names::kToast))
          .addStaticConstant("LENGTH_SHORT", JavaType::integer(), kLengthShort)
          .addStaticConstant("LENGTH_LONG", JavaType::integer(), kLengthLong)
          .addField(str(kToastText), JavaType::string(), JavaValue())
          .addField(str(kToastDuration), JavaType::integer(), kLengthShort)
          .addConstructor({})
          .addStaticMethod(
              "makeText",
              {JavaType::object(str(names::kContext)), JavaType::string(), JavaType::integer()},
              JavaType::object(str(names::kToast)),
              [live, &vm](const JavaArgs& args) {
                return live->with([&](AndroidJavaSide& side) { return side.makeToast(vm, args); });
              })
          .addMethod("show", {}, JavaType::voidType(), [live](JavaObject& self, const JavaArgs&) {
            live->with([&](AndroidJavaSide& side) { side.showToast(self); });
            return JavaValue();
          }));

  // Turns a member function into a static method's body, so the supervisor's calls share one path:
  // Java's `resume` runs `(side.*call)()` with `call` pointing at `resumeSupervisor`.
  const auto supervisorCall = [live](void (AndroidJavaSide::*call)()) {
    return [live, call](const JavaArgs&) {
      live->with([call](AndroidJavaSide& side) { (side.*call)(); });
      return JavaValue();
    };
  };
  vm.define(JavaClass(str(names::kAnrSupervisor))
                .addStaticMethod("create", {}, JavaType::voidType(),
                                 supervisorCall(&AndroidJavaSide::createSupervisor))
                .addStaticMethod("resume", {}, JavaType::voidType(),
                                 supervisorCall(&AndroidJavaSide::resumeSupervisor))
                .addStaticMethod("stop", {}, JavaType::voidType(),
                                 supervisorCall(&AndroidJavaSide::stopSupervisor)));
}

JavaValue AndroidJavaSide::makeToast(java::JavaVm& vm, const JavaArgs& args) {
  // The context is checked but not kept. A null text is accepted here and becomes an empty string
  // in `showToast`.
  if (args[0].isNull()) {
    throw java::JavaError("java.lang.NullPointerException: " + str(names::kToast) +
                          ".makeText: the context is null");
  }
  std::shared_ptr<JavaObject> toast = vm.newObject(names::kToast);
  toast->setField(kToastText, args[1]);
  toast->setField(kToastDuration, args[2]);
  return toast;
}

void AndroidJavaSide::showToast(JavaObject& toast) {
  const JavaValue text = toast.field(kToastText);
  ShownToast shown{text.isNull() ? std::string() : text.asString(),
                   toast.field(kToastDuration).asInt(), std::chrono::steady_clock::now()};
  // Logs before taking the lock, so the log never runs with `mutex_` held. A toast made with
  // "Saved" and 1 logs "Toast: Saved" and is kept with duration 1.
  engine::Log::info("Toast: " + shown.text);
  std::lock_guard lock(mutex_);
  toasts_.push_back(std::move(shown));
}

void AndroidJavaSide::setSupervisorClock(
    std::function<std::chrono::steady_clock::time_point()> now) {
  // Reaches only a watchdog created later; one already made keeps the clock it was given.
  std::lock_guard lock(mutex_);
  supervisorClock_ = std::move(now);
}

void AndroidJavaSide::createSupervisor() {
  std::lock_guard lock(mutex_);
  // A second `create` keeps the existing watchdog and its state. Testing and making it under one
  // lock stops two threads from each making one.
  if (!watchdog_) {
    watchdog_ =
        std::make_shared<AnrWatchdog>(dispatcher_, options_.anrTimeoutSeconds, supervisorClock_);
  }
}

void AndroidJavaSide::resumeSupervisor() {
  // `supervisor` has released `mutex_` by the time `resume` runs, and the returned pointer keeps
  // the watchdog alive through the call.
  supervisor("resume")->resume();
}

void AndroidJavaSide::stopSupervisor() {
  supervisor("stop")->stop();
}

std::shared_ptr<AnrWatchdog> AndroidJavaSide::supervisor(std::string_view call) const {
  std::lock_guard lock(mutex_);
  if (!watchdog_) {
    throw java::JavaError(fmt::format("java.lang.IllegalStateException: {}.{} before create",
                                      names::kAnrSupervisor, call));
  }
  return watchdog_;
}

}  // namespace javaside
