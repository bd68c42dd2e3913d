// The host activity and Android's toast on the simulated Java side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/android/AndroidJavaSide.h"
#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaObjectRef.h"
#include "platform/java/JavaVm.h"
#include "support/EngineTest.h"

namespace {

namespace names = java::names;
using java::JavaClassRef;
using java::JavaObjectRef;
using java::JavaValue;
using javaside::AndroidJavaSide;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Calls Android's toast and reads the host activity by Java class and member name, then checks
// what reached the simulated Java side. The fixture installs a new virtual machine for each test,
// which lets class references be built from a name alone. A toast takes two steps: makeText
// creates it, and show writes it to the log and to the list that side->toasts() returns. Bad
// calls, and calls made after the Java side is destroyed, must arrive as java::JavaError and leave
// both records untouched.
class ToastTest : public testing_support::EngineTest {
 protected:
  // Members are initialised in declaration order, so vm must stay declared before side, which is
  // built from *vm. The host comes from the base class and already exists here.
  ToastTest()
      : vm(std::make_shared<java::JavaVm>()),
        side(std::make_unique<AndroidJavaSide>(*vm, host->sharedDispatcher())) {
    java::JavaVm::install(vm);
  }
  // The destructor body runs before the members are destroyed, so the machine is uninstalled while
  // side and vm still exist. After that side goes first and vm second.
  ~ToastTest() override { java::JavaVm::install(nullptr); }

  JavaObjectRef currentActivity() {
    return JavaClassRef(names::kHostPlayer).getStatic<JavaObjectRef>("currentActivity");
  }

  std::shared_ptr<java::JavaVm> vm;
  std::unique_ptr<AndroidJavaSide> side;
};

TEST_F(ToastTest, TheCurrentActivityIsOneHostActivityThatIsAContext) {
  JavaObjectRef first = currentActivity();
  JavaObjectRef second = currentActivity();
  EXPECT_EQ(first.className(), names::kHostActivity);
  // Comparing asObject() tests the identity of the Java object, not equality of the two reference
  // wrappers.
  EXPECT_EQ(JavaValue(first).asObject(), JavaValue(second).asObject());
  EXPECT_EQ(JavaValue(first).asObject(), side->activity());
  EXPECT_TRUE(vm->isSubclass(names::kHostActivity, names::kActivity));
  EXPECT_TRUE(vm->isSubclass(names::kHostActivity, names::kContext));
}

TEST_F(ToastTest, AShownToastIsLoggedAndKeptWithItsDuration) {
  JavaClassRef toastClass(names::kToast);
  const std::int32_t shortLength = toastClass.getStatic<std::int32_t>("LENGTH_SHORT");
  const std::int32_t longLength = toastClass.getStatic<std::int32_t>("LENGTH_LONG");
  EXPECT_EQ(shortLength, 0);
  EXPECT_EQ(longLength, 1);

  JavaObjectRef activity = currentActivity();
  JavaObjectRef made =
      toastClass.callStatic<JavaObjectRef>("makeText", {activity, "OnDestroy!", shortLength});
  EXPECT_TRUE(side->toasts().empty());  // made, not yet shown
  made.call("show");
  toastClass.callStatic<JavaObjectRef>("makeText", {activity, "Second", longLength}).call("show");

  EXPECT_THAT(log->messages(engine::LogLevel::Info),
              testing::ElementsAre("Toast: OnDestroy!", "Toast: Second"));
  const auto toasts = side->toasts();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].text, "OnDestroy!");
  EXPECT_EQ(toasts[0].duration, AndroidJavaSide::kLengthShort);
  EXPECT_EQ(toasts[1].text, "Second");
  EXPECT_EQ(toasts[1].duration, AndroidJavaSide::kLengthLong);
  // Both toasts may be shown within one clock step, so equal times are accepted.
  EXPECT_LE(toasts[0].shownAt, toasts[1].shownAt);
}

struct BadCall {
  std::string name;
  std::function<void(JavaClassRef& toast, JavaObjectRef& activity)> call;
  std::string says;  // part of the error's message
};

TEST_F(ToastTest, BadCallsRaiseJavaErrorsNamingTheClassAndMember) {
  const BadCall cases[] = {
      {"null context",
       [](JavaClassRef& toast, JavaObjectRef&) {
         toast.callStatic("makeText", {JavaValue(), "hi", std::int32_t{0}});
       },
       "android.widget.Toast.makeText: the context is null"},
      {"text as an int",
       [](JavaClassRef& toast, JavaObjectRef& activity) {
         // Arguments are counted from 1. The activity is argument 1, so the integer in the place
         // of the text is reported as argument 2.
         toast.callStatic("makeText", {activity, std::int32_t{3}, std::int32_t{0}});
       },
       "argument 2 of android.widget.Toast.makeText must be String"},
      {"missing duration",
       [](JavaClassRef& toast, JavaObjectRef& activity) {
         // Here the lookup itself fails, because no makeText takes two arguments. The message
         // therefore gives the count instead of an argument position.
         toast.callStatic("makeText", {activity, "hi"});
       },
       "\"makeText\" taking 2 argument(s) in android.widget.Toast"},
      {"unknown constant",
       [](JavaClassRef& toast, JavaObjectRef&) { toast.getStaticValue("LENGTH_FOREVER"); },
       "\"LENGTH_FOREVER\" in android.widget.Toast"},
  };
  JavaClassRef toast(names::kToast);
  JavaObjectRef activity = currentActivity();
  for (const BadCall& bad : cases) {
    try {
      bad.call(toast, activity);
      // ADD_FAILURE records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << bad.name << ": no error";
    } catch (const java::JavaError& error) {
      EXPECT_THAT(error.what(), HasSubstr(bad.says)) << bad.name;
    }
  }
  EXPECT_TRUE(side->toasts().empty());
}

TEST_F(ToastTest, CallsAfterTheJavaSideIsGoneRaiseInsteadOfReachingIt) {
  JavaObjectRef activity = currentActivity();
  JavaObjectRef made =
      JavaClassRef(names::kToast).callStatic<JavaObjectRef>("makeText", {activity, "late", 0});
  // The toast was made while the side existed and its reference is still held, so show has an
  // object to be called on but no side to serve it.
  side.reset();
  EXPECT_THROW(made.call("show"), java::JavaError);
  try {
    // A static call on another class shows that the refusal does not depend on toasts or on an
    // object made earlier.
    JavaClassRef(names::kAnrSupervisor).callStatic("create");
    ADD_FAILURE() << "create reached a destroyed Java side";
  } catch (const java::JavaError& error) {
    EXPECT_THAT(error.what(), HasSubstr("has shut down"));
  }
  EXPECT_THAT(log->messages(), IsEmpty());
}

}  // namespace
