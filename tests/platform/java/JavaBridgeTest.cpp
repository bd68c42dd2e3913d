// The Java bridge: lookups, calls with boxed arguments, typed results, fields,
// handles, proxies, and the errors that name the class and member.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/java/JavaClassRef.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaObjectRef.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaVm.h"
#include "support/EngineTest.h"

namespace {

using java::JavaArgs;
using java::JavaClass;
using java::JavaError;
using java::JavaType;
using java::JavaValue;

// A listener interface and a counter class that calls it back. The VM is
// installed in the world of the fixture's engine.
class JavaBridgeTest : public testing_support::EngineTest {
 protected:
  // Builds the Java side that the fixture's tests share. Lookups go through the installed VM, so
  // everything a test names has to be defined here first.
  void SetUp() override {
    vm = std::make_shared<java::JavaVm>();
    vm->define(JavaClass::interface("demo.Listener")
                   .declareMethod("onCount", {JavaType::integer()})
                   .declareMethod("onName", {JavaType::string()}, JavaType::string()));
    vm->define(JavaClass("demo.Base").addField("label", JavaType::string(), JavaValue("base")));
    // The getter of Shared reads the fixture's member when it is asked, not now, which is why the
    // class can be defined before that object exists. The method broken declares a boolean and
    // answers the int 1 on purpose; the error test relies on that mismatch.
    vm->define(
        JavaClass("demo.Counter", "demo.Base")
            .addStaticConstant("START", JavaType::integer(), JavaValue(std::int32_t{10}))
            .addStaticField("Shared", JavaType::object("demo.Counter"),
                            [this] { return JavaValue(shared); })
            .addStaticMethod("twice", {JavaType::integer()}, JavaType::integer(),
                             [](const JavaArgs& args) { return JavaValue(args[0].asInt() * 2); })
            .addStaticMethod("broken", {}, JavaType::boolean(),
                             [](const JavaArgs&) { return JavaValue(std::int32_t{1}); })
            .addField("count", JavaType::integer(), JavaValue(std::int32_t{0}))
            .addField("owner", JavaType::object("demo.Base"), JavaValue())
            .addConstructor({})
            .addConstructor({JavaType::integer()},
                            [](java::JavaObject& self, const JavaArgs& args) {
                              // Stores the boxed argument as it came, so construct({5}) starts at
                              // count 5. The constructor without arguments has no body and leaves
                              // count at its declared 0.
                              self.setField("count", args[0]);
                            })
            .addMethod("add", {JavaType::integer()}, JavaType::integer(),
                       [](java::JavaObject& self, const JavaArgs& args) {
                         // Works on the object's own field, so totals build up over calls: count 5
                         // and add(3) store and return 8.
                         const auto total = self.field("count").asInt() + args[0].asInt();
                         self.setField("count", JavaValue(total));
                         return JavaValue(total);
                       })
            .addMethod("isEmpty", {}, JavaType::boolean(),
                       [](java::JavaObject& self, const JavaArgs&) {
                         return JavaValue(self.field("count").asInt() == 0);
                       })
            .addMethod("listen", {JavaType::interface("demo.Listener")}, JavaType::voidType(),
                       [this](java::JavaObject&, const JavaArgs& args) {
                         // Keeps the boxed listener in the fixture, so a test can call it back
                         // after listen has returned.
                         listener = args[0];
                         return JavaValue();
                       }));
    java::JavaVm::install(vm);
    // Made on the VM itself and not through a JavaClassRef: the tests expect no journal line, open
    // handle or class lookup from it.
    shared = vm->newObject("demo.Counter");
  }
  // Runs before the fixture's members are destroyed, so the VM, whose methods captured this, is
  // uninstalled while those members still exist.
  void TearDown() override { java::JavaVm::install(nullptr); }

  // Held here as well as by the bridge, so tests can read its journal and counters directly.
  std::shared_ptr<java::JavaVm> vm;
  std::shared_ptr<java::JavaObject> shared;
  // The argument of the latest listen call; empty until a test makes one.
  JavaValue listener;
};

// The game's side of demo.Listener: it answers both declared methods and keeps the counts it was
// sent.
class RecordingListener final : public java::JavaProxy {
 public:
  // The name must match the interface defined in SetUp, because listen accepts only a proxy of
  // demo.Listener.
  RecordingListener() : JavaProxy("demo.Listener") {}
  // Picks the action by method name. It reads args[0] without checking the size, so the caller has
  // to pass the one declared argument.
  JavaValue invoke(std::string_view method, const JavaArgs& args) override {
    if (method == "onCount") {
      counts.push_back(args[0].asInt());
      return {};
    }
    if (method == "onName") return JavaValue("got " + args[0].asString());
    // No return follows, so this call must not come back.
    unknownMethod(method);
  }
  // Filled on whichever thread makes the call and has no lock; a test has to join that thread
  // before it reads the list.
  std::vector<int> counts;
};

// A proxy of an interface that Counter.listen does not take. The argument check turns it away, so
// its invoke is not reached in these tests.
class OtherProxy final : public java::JavaProxy {
 public:
  OtherProxy() : JavaProxy("demo.Other") {}
  JavaValue invoke(std::string_view method, const JavaArgs&) override { unknownMethod(method); }
};

TEST_F(JavaBridgeTest, CallsStaticsConstructsAndJournalsEveryCrossing) {
  java::JavaClassRef counter("demo.Counter");
  EXPECT_EQ(counter.getStatic<std::int32_t>("START"), 10);
  EXPECT_EQ(counter.callStatic<std::int32_t>("twice", {JavaValue(std::int32_t{21})}), 42);

  // Takes the one-argument constructor, so count starts at 5 and the add below gives 5 + 3 = 8.
  java::JavaObjectRef made = counter.construct({JavaValue(std::int32_t{5})});
  EXPECT_EQ(made.className(), "demo.Counter");
  EXPECT_EQ(made.call<std::int32_t>("add", {JavaValue(std::int32_t{3})}), 8);
  EXPECT_FALSE(made.call<bool>("isEmpty"));
  made.set("label", JavaValue("mine"));
  EXPECT_EQ(made.get("label").asString(), "mine");  // a superclass's field

  // A handle to the object made in SetUp, not to made: its count is still 0, so isEmpty is true
  // here while it was false for made.
  java::JavaObjectRef sharedRef = counter.getStatic<java::JavaObjectRef>("Shared");
  EXPECT_TRUE(sharedRef.call<bool>("isEmpty"));
  made.set("owner", sharedRef);

  // Compares the whole journal, in order. A read is logged as the bare member, a write with its
  // value, text in quotes and an object as its class. The inherited label appears under
  // demo.Counter, the class of the object, though demo.Base declares it. className() adds no line.
  EXPECT_EQ(vm->calls(), (std::vector<std::string>{
                             "demo.Counter.START",
                             "demo.Counter.twice(21)",
                             "new demo.Counter(5)",
                             "demo.Counter.add(3)",
                             "demo.Counter.isEmpty()",
                             "demo.Counter.label = \"mine\"",
                             "demo.Counter.label",
                             "demo.Counter.Shared",
                             "demo.Counter.isEmpty()",
                             "demo.Counter.owner = <demo.Counter>",
                         }));
}

TEST_F(JavaBridgeTest, ErrorsNameTheClassAndMember) {
  struct Case {
    const char* what;
    std::function<void()> act;
    // Looked for inside the error's text, so other words may stand around it.
    const char* message;
  };
  // Each action looks the class up and constructs its own object, so no case depends on what an
  // earlier one did.
  const std::vector<Case> cases{
      {"missing class", [] { java::JavaClassRef("demo.Nowhere"); },
       "java.lang.ClassNotFoundException: demo.Nowhere"},
      {"missing static field", [] { java::JavaClassRef("demo.Counter").getStaticValue("END"); },
       "no static field \"END\" in demo.Counter"},
      {"missing method", [] { java::JavaClassRef("demo.Counter").construct().invoke("reset"); },
       "no method \"reset\" in demo.Counter"},
      {"wrong argument count", [] { java::JavaClassRef("demo.Counter").construct().invoke("add"); },
       "no method \"add\" taking 0 argument(s) in demo.Counter"},
      {"wrong argument kind",
       [] { java::JavaClassRef("demo.Counter").construct().invoke("add", {JavaValue("3")}); },
       "argument 1 of demo.Counter.add must be int, not \"3\""},
      {"wrong field kind",
       [] { java::JavaClassRef("demo.Counter").construct().set("count", JavaValue(true)); },
       "field demo.Counter.count is int, not true"},
      {"wrong result unboxed",
       [] { java::JavaClassRef("demo.Counter").construct().call<bool>("add", {JavaValue(1)}); },
       "demo.Counter.add: expected boolean, got 1"},
      {"Java side answers another kind than declared",
       [] { java::JavaClassRef("demo.Counter").callStatic<bool>("broken"); },
       "demo.Counter.broken returned 1 where boolean was declared"},
      {"a proxy of another interface",
       [] {
         // The pointer is cast to the base type so that JavaValue is given a proxy. The message
         // counts arguments from 1 and names the proxy by its interface.
         java::JavaClassRef("demo.Counter")
             .construct()
             .invoke("listen", {JavaValue(std::static_pointer_cast<java::JavaProxy>(
                                   std::make_shared<OtherProxy>()))});
       },
       "argument 1 of demo.Counter.listen must be demo.Listener, not <proxy of demo.Other>"},
      {"null object", [] { java::JavaObjectRef().invoke("add", {JavaValue(1)}); },
       "java.lang.NullPointerException: add called on a null object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written as a try block because the text is checked too. ADD_FAILURE records a failure
    // without throwing a JavaError, so the catch below does not swallow it.
    try {
      c.act();
      ADD_FAILURE() << "no error raised";
    } catch (const JavaError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST_F(JavaBridgeTest, HandlesAreCountedAndUnusableOnceReleased) {
  EXPECT_EQ(vm->openHandles(), 0);
  {
    java::JavaClassRef counter("demo.Counter");
    java::JavaObjectRef made = counter.construct();
    // One handle for the class and one for the object.
    EXPECT_EQ(vm->openHandles(), 2);
    java::JavaObjectRef moved = std::move(made);
    EXPECT_EQ(vm->openHandles(), 2);  // a move hands the handle on
    counter.release();
    EXPECT_EQ(vm->openHandles(), 1);
    // A released reference raises an error; it does not quietly look the class up again.
    EXPECT_THROW(counter.callStatic<std::int32_t>("twice", {JavaValue(1)}), JavaError);
    counter.release();  // releasing twice changes nothing
    EXPECT_EQ(vm->openHandles(), 1);
  }
  // Leaving the scope closes the one handle left, held by moved. Neither the released counter nor
  // the emptied made lowers the count a second time.
  EXPECT_EQ(vm->openHandles(), 0);
  // The single JavaClassRef made the only lookup; constructing through it needed no other.
  EXPECT_EQ(vm->classLookups(), 1u);
}

TEST_F(JavaBridgeTest, JavaCallsGameProxiesThroughTheirInterface) {
  auto proxy = std::make_shared<RecordingListener>();
  java::JavaClassRef("demo.Counter")
      .construct()
      .invoke("listen", {JavaValue(std::static_pointer_cast<java::JavaProxy>(proxy))});
  // The proxy as the Java side holds it: listen stored it in the fixture, and the calls below go
  // from there through the VM to RecordingListener::invoke.
  const auto& held = listener.asProxy();

  // Calls from a second thread, as Java may do. The join below finishes the write to counts before
  // this thread reads it.
  std::thread javaThread([&] { vm->invokeProxy(held, "onCount", {JavaValue(std::int32_t{7})}); });
  javaThread.join();
  EXPECT_EQ(proxy->counts, std::vector<int>{7});
  EXPECT_EQ(vm->invokeProxy(held, "onName", {JavaValue("x")}).asString(), "got x");

  EXPECT_THROW(vm->invokeProxy(held, "onCount", {JavaValue("seven")}), JavaError);
  try {
    // The interface declares no onReset, and the error names demo.Listener, not the C++ class
    // behind it.
    vm->invokeProxy(held, "onReset");
    ADD_FAILURE() << "an undeclared method was called";
  } catch (const JavaError& error) {
    EXPECT_NE(std::string(error.what()).find("no method \"onReset\" in demo.Listener"),
              std::string::npos);
  }
}

TEST(JavaBridgeWithoutVm, LookupsRaiseAClearError) {
  // Made before the install call, since the bridge is installed in an engine's world.
  engine::Engine host;
  java::JavaVm::install(nullptr);
  try {
    // Constructing the reference is enough to do the lookup, so the error comes from here without
    // any call on the class.
    java::JavaClassRef("ANRSupervisor");
    ADD_FAILURE() << "a class was found without a Java side";
  } catch (const JavaError& error) {
    EXPECT_NE(std::string(error.what()).find("the Java bridge is not installed"),
              std::string::npos);
  }
}

TEST(JavaBridgeJournal, KeepsTheLastLinesAndTheirCount) {
  engine::Engine host;
  auto vm = std::make_shared<java::JavaVm>();
  vm->define(JavaClass("demo.Ping")
                 .addStaticMethod("ping", {JavaType::integer()}, JavaType::voidType(),
                                  [](const JavaArgs&) { return JavaValue(); }));
  java::JavaVm::install(vm);
  java::JavaClassRef ping("demo.Ping");
  // Ten calls more than the journal keeps, so the ten oldest lines have to go.
  const int total = static_cast<int>(java::JavaVm::kJournalLines) + 10;
  // The argument is the call's own number, which lets the checks tell which lines were kept.
  for (int i = 0; i < total; ++i) ping.callStatic("ping", {JavaValue(i)});
  const auto calls = vm->calls();
  ASSERT_EQ(calls.size(), java::JavaVm::kJournalLines);
  // Calls 0 to 9 were dropped, so the oldest line kept is that of call 10.
  EXPECT_EQ(calls.front(), "demo.Ping.ping(10)");
  EXPECT_EQ(calls.back(), "demo.Ping.ping(" + std::to_string(total - 1) + ")");
  // The count covers the dropped lines too, unlike the size of the journal.
  EXPECT_EQ(vm->callCount(), static_cast<std::uint64_t>(total));
  java::JavaVm::install(nullptr);
}

}  // namespace
